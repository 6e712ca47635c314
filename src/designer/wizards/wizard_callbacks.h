#pragma once
// What the wizard dialogs ask of the window: telling the user something
// (the window's message box, or a test's script) and a table's fields.
#include <functional>
#include <string>
#include <vector>

#include "designer/wizards/data_wizard.h"

namespace mardelle {

// A text and its caption ("Information" for a missing input, "Error" for a
// database failure).
using WizardMessage = std::function<void(const std::string& text, const std::string& caption)>;

// The field names of a table; throws when the database cannot say.
using FieldLister = std::function<std::vector<std::string>(const std::string& table)>;
// The same, each with whether it can be edited.
using EditableFieldLister = std::function<std::vector<WizardField>(const std::string& table)>;

}  // namespace mardelle
