#include "model/properties/editors/sql_params_editor.h"

#include <algorithm>

#include "core/component.h"
#include "core/text_lines.h"
#include "data/field_types.h"
#include "data/parameters.h"
#include "model/field_type_names.h"
#include "model/objects/database_objects.h"

namespace mardelle {

SqlParamsEditor::SqlParamsEditor(WebQuery& query) : query_(query) {
  InitFieldTypeNames();
  // The lines joined by CR LF, the last one without.
  initial_ = query.SQLText();
  if (!initial_.empty()) initial_.resize(initial_.size() - 2);
}

std::vector<ParamItem> SqlParamsEditor::Items() {
  std::vector<ParamItem> items;
  auto& params = query_.Parameters();
  for (int i = 0; i < params.Count(); ++i) {
    Parameter& p = *params.Items(i);
    if (p.DataType() == static_cast<uint8_t>(FieldType::Unknown)) p.SetDataType(static_cast<uint8_t>(FieldType::String));
    items.push_back({p.Name(), FieldTypeToName(p.DataType())});
  }
  return items;
}

void SqlParamsEditor::Remember(const Parameter& p) {
  for (Parameter& s : seen_)
    if (SameTextNoCase(s.Name(), p.Name())) {
      s = p;
      return;
    }
  seen_.push_back(p);
}

const Parameter* SqlParamsEditor::Seen(const std::string& name) const {
  for (const Parameter& s : seen_)
    if (SameTextNoCase(s.Name(), name)) return &s;
  return nullptr;
}

void SqlParamsEditor::TextChanged(const std::string& text) {
  auto& params = query_.Parameters();
  std::vector<const Parameter*> before;
  for (int i = 0; i < params.Count(); ++i) {
    before.push_back(params.Items(i));
    Remember(*params.Items(i));
  }
  // SetSQL derives the parameters again; the ones whose names stay keep
  // their type and value, and the ones that come back take theirs again.
  query_.SetSQL(TextLines::Parse(text));
  for (int i = 0; i < params.Count(); ++i) {
    Parameter* p = params.Items(i);
    if (std::find(before.begin(), before.end(), p) != before.end()) continue;
    const Parameter* old = Seen(p->Name());
    if (!old) continue;
    std::string name = p->Name();
    *p = *old;
    p->SetName(name);
  }
  changed_ = true;
}

Parameter* SqlParamsEditor::ParamAt(int index) const {
  return query_.Parameters().Items(index);
}

const std::vector<std::string>& SqlParamEditor::TypeNames() {
  static const std::vector<std::string> names = {"String", "Integer", "Smallint", "Word",   "Boolean", "Float",
                                                 "Currency", "Date", "Time", "DateTime", "Memo"};
  return names;
}

std::string SqlParamEditor::Name() const { return param_.Name(); }

std::string SqlParamEditor::InitialType() const {
  InitFieldTypeNames();
  std::string name = FieldTypeToName(param_.DataType());
  const auto& names = TypeNames();
  return std::find(names.begin(), names.end(), name) != names.end() ? name : std::string();
}

std::string SqlParamEditor::InitialValue() const { return param_.IsNull() ? std::string() : param_.AsString(); }

bool SqlParamEditor::Ok(const std::string& typeName, const std::string& testValue) {
  InitFieldTypeNames();
  if (Trim(typeName).empty()) return false;
  param_.SetDataType(FieldTypeFromName(typeName));
  // An empty test value keeps the value the parameter had.
  if (!testValue.empty()) param_.SetValue(Variant(testValue));
  return true;
}

}  // namespace mardelle
