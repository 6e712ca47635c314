#pragma once
// The SQL and parameter editors of a query, without a window: the text
// sets the query's SQL as it is typed, and the parameters are derived again
// each time, keeping the type and value of every name that stays.
#include <cstdint>
#include <string>
#include <vector>

#include "data/parameters.h"

namespace mardelle {

class WebQuery;

struct ParamItem {
  std::string name, dataType;
};

class SqlParamsEditor {
 public:
  explicit SqlParamsEditor(WebQuery& query);

  // The SQL text shown at the start (lines joined by CR LF).
  const std::string& InitialText() const { return initial_; }
  // The listed parameters; an Unknown type becomes String first.
  std::vector<ParamItem> Items();
  // Every change of the text.
  void TextChanged(const std::string& text);
  Parameter* ParamAt(int index) const;
  void NoteChanged() { changed_ = true; }
  bool Changed() const { return changed_; }
  WebQuery& Query() const { return query_; }

 private:
  void Remember(const Parameter& p);
  const Parameter* Seen(const std::string& name) const;

  WebQuery& query_;
  std::string initial_;
  // Settings of every name seen while the dialog is open (the last of each
  // name in any letter case): a name that a keystroke breaks and the next
  // one restores comes back with its type and value.
  std::vector<Parameter> seen_;
  bool changed_ = false;
};

// One parameter's dialog: its type among the 11 offered and a test value.
class SqlParamEditor {
 public:
  // "String", "Integer", "Smallint", "Word", "Boolean", "Float", "Currency",
  // "Date", "Time", "DateTime", "Memo".
  static const std::vector<std::string>& TypeNames();

  explicit SqlParamEditor(Parameter& parameter) : param_(parameter) {}
  std::string Name() const;
  // The type's entry in the list, or "" when it is not offered.
  std::string InitialType() const;
  // "" for a null value.
  std::string InitialValue() const;
  // OK: false (the dialog stays open) without a type.
  bool Ok(const std::string& typeName, const std::string& testValue);

 private:
  Parameter& param_;
};

}  // namespace mardelle
