#pragma once
// What the data wizard generates from the user's choices: the data set, its
// persistent fields, labelled data-aware editors, a grid and two rows of
// command buttons, all selected on the page.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "designer/editing/surface_effects.h"

namespace mardelle {

class DbConnection;
class TMainWebForm;
class WebDBConnection;

// The check boxes of the wizard's "Buttons" page, in their order there.
enum class WizardButton { First, Prior, Next, Last, PriorPage, NextPage, Edit, Insert, Delete, Post, Cancel, Refresh };
constexpr int kWizardButtonCount = 12;
// The check box captions, by WizardButton.
extern const std::array<const char*, kWizardButtonCount> kWizardButtonBoxes;

struct DataWizardChoices {
  std::string tableName;
  bool query = false;                      // "Query" rather than "Table"
  std::vector<std::string> fields;         // "Select Fields": the persistent fields
  bool editable = true;
  std::vector<std::string> editableFields;
  bool showGrid = true;
  std::vector<std::string> gridFields;
  bool hotTrack = false;
  std::string hotTrackColumn, linkField;
  std::array<bool, kWizardButtonCount> buttons{true, true, true, true, true, true,
                                                true, true, true, true, true, true};
};

// The editor a field of this type gets: none where a web form cannot edit its
// values (bytes, pictures) or no field can be made of the type.
enum class WizardEditor { None, CheckBox, Edit, Memo };
WizardEditor WizardEditorFor(uint8_t fieldType);

// A column of a table as the wizard offers it.
struct WizardField {
  std::string name;
  bool editable = false;  // it has an editor, so "Editable" offers it
};

// Creates the objects on the page in the wizard's order. A column whose type
// has no field class, and a chosen name without a field, get nothing. A
// failure part-way leaves what was made on the page; either way the page
// reports the selection shown, and the answer carries the failure's text in
// its error.
SurfaceEffects GenerateDataPage(TMainWebForm& page, WebDBConnection& connection, const DataWizardChoices& choices);

// The names the "Table Name:" list offers: the connection's tables.
std::vector<std::string> WizardTableNames(DbConnection& connection);
// The fields of a table, in the database's order.
std::vector<std::string> WizardFieldNames(DbConnection& connection, const std::string& table);
// The same, each with whether it can be edited.
std::vector<WizardField> WizardFields(DbConnection& connection, const std::string& table);

}  // namespace mardelle
