#pragma once
// The persistent-field editor of a table or query, without a window: the
// rows it lists, the fields the database offers, and the commands that
// add, delete and move fields.
#include <cstdint>
#include <string>
#include <vector>

namespace mardelle {

class DataSet;
class Field;
class TMainWebForm;

// A column type as a field type that has a field class: types without one
// (a fixed-length character column, an unknown type) become String.
uint8_t FieldTypeForColumn(uint8_t reportedType);

// "Data", "Calculated", "Lookup", "InternalCalc" or "Aggregate".
std::string FieldKindName(const Field& field);

struct FieldItem {
  std::string name, dataType, kind;
  bool isData = true;
};

class FieldsEditor {
 public:
  explicit FieldsEditor(DataSet& dataSet) : ds_(dataSet) {}

  DataSet& Data() const { return ds_; }
  // The listed fields; empty for an open data set with automatic fields.
  std::vector<FieldItem> Items() const;
  // "Fields: " and the count, or "" when the list is not written.
  std::string StatusText() const;
  bool Changed() const { return changed_; }

  // The columns the database describes for the data set (the statement is
  // prepared, never run), each once, without those that already have a
  // field; CR LF after each. Throws DataError when it cannot be described.
  std::string OfferList();
  // Adds a data field per chosen line of the offer (CR LF separated) with
  // the type the database reports.
  void AddFields(const std::string& chosen);
  // Frees the fields at these indices (an open data set is closed first).
  void DeleteFields(std::vector<int> indices);
  // Each returns the field's new index, or -1 when nothing moved.
  int MoveUp(int index);
  int MoveDown(int index);
  int Drop(int from, int onto);
  // Marks a change made by a sub-dialog.
  void NoteChanged() { changed_ = true; }

 private:
  DataSet& ds_;
  bool changed_ = false;
  std::vector<std::pair<std::string, uint8_t>> offered_;
};

// The lookup field dialog's inputs and its checks.
struct LookupFieldInput {
  std::string name, typeName, keyFields, lookupDataSet, lookupKeys, resultField;
};

class LookupFieldEditor {
 public:
  // Which input a failed check names.
  enum class Focus { None, Name, Type, KeyFields, LookupDataSet, LookupKeys, ResultField };
  struct Outcome {
    bool close = false;   // the dialog closes
    bool result = false;  // its answer
    std::string error;    // shown under "Error" when not empty
    Focus focus = Focus::None;
  };

  // The 37 type names offered ("Unknown" to "TimeStamp").
  static std::vector<std::string> TypeNames();

  // For a new field on the data set, or for editing an existing lookup field.
  LookupFieldEditor(TMainWebForm* page, DataSet& dataSet) : page_(page), ds_(&dataSet) {}
  LookupFieldEditor(TMainWebForm* page, Field& field);

  bool IsNew() const { return field_ == nullptr; }
  // The inputs as the dialog starts with them.
  LookupFieldInput Initial() const;
  std::vector<std::string> KeyFieldChoices() const;
  std::vector<std::string> LookupDataSetChoices() const;
  // The field names of the named data set (for Lookup Keys and Result Field).
  std::vector<std::string> LookupFieldChoices(const std::string& dataSetName) const;

  // OK: checks in order, then creates or changes the field.
  Outcome Ok(const LookupFieldInput& in, bool modified);

 private:
  TMainWebForm* page_;
  DataSet* ds_;
  Field* field_ = nullptr;
};

}  // namespace mardelle
