#pragma once
// What the login wizard generates: two labelled edits, the query that looks
// the pair up with both values bound as parameters, and a Login button.
#include <string>

#include "designer/editing/surface_effects.h"

namespace mardelle {

class TMainWebForm;
class WebDBConnection;

struct LoginWizardChoices {
  std::string tableName, loginNameField, passwordField;
  std::string loginIdField, permissionField, loginPage;  // may stay empty
};

// The dialog's check of its inputs: the message for the first one missing,
// or "" when the dialog may finish.
std::string CheckLoginChoices(const LoginWizardChoices& choices);

// Creates the objects in the wizard's order; a failure part-way leaves what
// was made on the page and is carried in the answer's error.
SurfaceEffects GenerateLoginPage(TMainWebForm& page, WebDBConnection& connection, const LoginWizardChoices& choices);

}  // namespace mardelle
