#include "model/properties/editors/fields_editor.h"

#include <algorithm>

#include "core/text_lines.h"
#include "data/data_error.h"
#include "data/field_types.h"
#include "model/field_type_names.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"

namespace mardelle {

uint8_t FieldTypeForColumn(uint8_t reportedType) {
  return FieldTypeHasClass(reportedType) ? reportedType : static_cast<uint8_t>(FieldType::String);
}

std::string FieldKindName(const Field& field) {
  switch (field.FieldKind()) {
    case FieldKind::Data: return "Data";
    case FieldKind::Calculated: return "Calculated";
    case FieldKind::Lookup: return "Lookup";
    case FieldKind::InternalCalc: return "InternalCalc";
    case FieldKind::Aggregate: return "Aggregate";
  }
  return "";
}

namespace {

// A field is added through its owner's class, which closes the data set first.
Field* AddFieldTo(DataSet& ds, uint8_t type, const std::string& name) {
  if (auto* t = dynamic_cast<WebTable*>(&ds)) return t->AddField(type, name);
  if (auto* q = dynamic_cast<WebQuery*>(&ds)) return q->AddField(type, name);
  throw DataError("Fields can only be added to a table or a query of the page.");
}

bool HasPersistentField(const DataSet& ds, const std::string& name) {
  if (ds.DefaultFields()) return false;
  for (int i = 0; i < ds.Fields().Count(); ++i)
    if (ds.Fields().Items(i)->FieldName() == name) return true;
  return false;
}

}  // namespace

std::vector<FieldItem> FieldsEditor::Items() const {
  InitFieldTypeNames();
  std::vector<FieldItem> items;
  if (ds_.Active() && ds_.DefaultFields()) return items;
  for (int i = 0; i < ds_.Fields().Count(); ++i) {
    const Field& f = *ds_.Fields().Items(i);
    items.push_back({f.FieldName(), FieldTypeToName(f.DataType()), FieldKindName(f), f.FieldKind() == FieldKind::Data});
  }
  return items;
}

std::string FieldsEditor::StatusText() const {
  if (ds_.Active() && ds_.DefaultFields()) return "";
  return "Fields: " + std::to_string(ds_.Fields().Count());
}

std::string FieldsEditor::OfferList() {
  offered_.clear();
  std::string text;
  for (const FieldDef& def : ds_.GetFieldDefs()) {
    // A join may report a name twice; it is offered once, with its first type.
    bool seen = std::any_of(offered_.begin(), offered_.end(), [&](auto& o) { return o.first == def.name; });
    if (seen) continue;
    offered_.emplace_back(def.name, FieldTypeForColumn(def.dataType));
    if (!HasPersistentField(ds_, def.name)) text += def.name + "\r\n";
  }
  return text;
}

void FieldsEditor::AddFields(const std::string& chosen) {
  for (const std::string& name : SplitLines(chosen)) {
    for (auto& [offeredName, type] : offered_) {
      if (offeredName != name) continue;
      AddFieldTo(ds_, type, name);
      changed_ = true;
      break;
    }
  }
}

void FieldsEditor::DeleteFields(std::vector<int> indices) {
  if (indices.empty()) return;
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  if (ds_.Active()) ds_.Close();
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    if (*it < 0 || *it >= ds_.Fields().Count()) continue;
    delete ds_.Fields().Items(*it);
    changed_ = true;
  }
}

int FieldsEditor::MoveUp(int index) {
  if (index <= 0 || index >= ds_.Fields().Count()) return -1;
  ds_.Fields().Items(index)->SetIndex(index - 1);
  changed_ = true;
  return index - 1;
}

int FieldsEditor::MoveDown(int index) {
  if (index < 0 || index >= ds_.Fields().Count() - 1) return -1;
  ds_.Fields().Items(index)->SetIndex(index + 1);
  changed_ = true;
  return index + 1;
}

int FieldsEditor::Drop(int from, int onto) {
  int count = ds_.Fields().Count();
  if (from < 0 || onto < 0 || from >= count || onto >= count || from == onto) return -1;
  Field* f = ds_.Fields().Items(from);
  f->SetIndex(onto);
  changed_ = true;
  return f->Index();
}

std::vector<std::string> LookupFieldEditor::TypeNames() {
  InitFieldTypeNames();
  std::vector<std::string> names;
  for (uint8_t t = 0; t <= 36; ++t) names.push_back(FieldTypeToName(t));
  return names;
}

LookupFieldEditor::LookupFieldEditor(TMainWebForm* page, Field& field)
    : page_(page), ds_(field.DataSet()), field_(&field) {}

LookupFieldInput LookupFieldEditor::Initial() const {
  InitFieldTypeNames();
  LookupFieldInput in;
  if (!field_) return in;
  in.name = field_->FieldName();
  in.typeName = FieldTypeToName(field_->DataType());
  in.keyFields = field_->KeyFields();
  if (DataSet* l = field_->LookupDataSet()) in.lookupDataSet = l->Name();
  in.lookupKeys = field_->LookupKeyFields();
  in.resultField = field_->LookupResultField();
  return in;
}

std::vector<std::string> LookupFieldEditor::KeyFieldChoices() const {
  std::vector<std::string> names;
  if (!ds_) return names;
  for (int i = 0; i < ds_->Fields().Count(); ++i) names.push_back(ds_->Fields().Items(i)->FieldName());
  return names;
}

std::vector<std::string> LookupFieldEditor::LookupDataSetChoices() const {
  if (!page_ || !ds_) return {};
  return SplitLines(page_->DataSetNames(ds_->Name()));
}

std::vector<std::string> LookupFieldEditor::LookupFieldChoices(const std::string& dataSetName) const {
  std::vector<std::string> names;
  WebDataSource* source = page_ && !dataSetName.empty() ? page_->DataSourceOf(dataSetName) : nullptr;
  DataSet* ds = source ? source->DataSet() : nullptr;
  if (!ds) return names;
  for (int i = 0; i < ds->Fields().Count(); ++i) names.push_back(ds->Fields().Items(i)->FieldName());
  return names;
}

LookupFieldEditor::Outcome LookupFieldEditor::Ok(const LookupFieldInput& in, bool modified) {
  Outcome out;
  auto fail = [&](const char* message, Focus focus) {
    out.error = message;
    out.focus = focus;
    return out;
  };
  std::string name(Trim(in.name));
  if (name.empty()) return fail("Name must be specified", Focus::Name);
  if (IsNew() && in.typeName.empty()) return fail("Type must be specified", Focus::Type);
  if (Trim(in.keyFields).empty()) return fail("Key Fields must be specified", Focus::KeyFields);
  if (in.lookupDataSet.empty()) return fail("Lookup DataSet must be specified", Focus::LookupDataSet);
  if (Trim(in.lookupKeys).empty()) return fail("Lookup Keys must be specified", Focus::LookupKeys);
  if (in.resultField.empty()) return fail("Result Field must be specified", Focus::ResultField);
  Field* field = field_;
  if (IsNew()) {
    // A type without a field class is refused by AddField with its message;
    // the dialog stays open so another type can be chosen.
    try {
      field = AddFieldTo(*ds_, FieldTypeFromName(in.typeName), name);
    } catch (const std::exception& e) {
      return fail(e.what(), Focus::Type);
    }
  } else if (!modified) {
    out.close = true;
    return out;
  }
  field->SetFieldName(name);
  field->SetFieldKind(FieldKind::Lookup);
  field->SetKeyFields(in.keyFields);
  WebDataSource* source = page_ ? page_->DataSourceOf(in.lookupDataSet) : nullptr;
  field->SetLookupDataSet(source ? source->DataSet() : nullptr);
  field->SetLookupKeyFields(in.lookupKeys);
  field->SetLookupResultField(in.resultField);
  out.close = true;
  out.result = true;
  return out;
}

}  // namespace mardelle
