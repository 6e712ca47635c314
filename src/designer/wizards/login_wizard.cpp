#include "designer/wizards/login_wizard.h"

#include <exception>
#include <vector>

#include "core/component.h"
#include "core/text_lines.h"
#include "data/field_types.h"
#include "data/variant.h"
#include "designer/editing/selection.h"
#include "designer/wizards/sql_names.h"
#include "designer/wizards/wizard_objects.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/text_input_objects.h"

namespace mardelle {

std::string CheckLoginChoices(const LoginWizardChoices& c) {
  if (Trim(c.tableName).empty()) return "Select or Input Table Name";
  if (Trim(c.loginNameField).empty()) return "Select or Input Login Name Field";
  if (Trim(c.passwordField).empty()) return "Select or Input Password Field";
  return "";
}

namespace {

// The column as the table spells it: a name typed in another letter case
// would miss a mixed-case column once quoted, or a quoted one unquoted.
std::string RealColumn(const std::vector<std::string>& columns, const std::string& typed) {
  std::string name(Trim(typed));
  for (const std::string& c : columns)
    if (c == name) return c;
  for (const std::string& c : columns)
    if (SameTextNoCase(c, name)) return c;
  return name;
}

}  // namespace

SurfaceEffects GenerateLoginPage(TMainWebForm& page, WebDBConnection& connection, const LoginWizardChoices& c) {
  SurfaceEffects effects;
  try {
    WizardTable table = ResolveWizardTable(connection, std::string(Trim(c.tableName)));
    std::vector<std::string> columns = connection.GetFieldNames(table.name);
    std::string loginColumn = SqlColumnName(connection, RealColumn(columns, c.loginNameField));
    std::string passwordColumn = SqlColumnName(connection, RealColumn(columns, c.passwordField));
    auto* nameLabel = CreateWizardObject<WebLabel>(page, "WebLabel", 100, 50);
    nameLabel->Caption = "Login Name";
    nameLabel->Width = 80;
    auto* nameEdit = CreateWizardObject<WebEdit>(page, "WebEdit", 200, 50);
    nameEdit->Text.clear();
    auto* passwordLabel = CreateWizardObject<WebLabel>(page, "WebLabel", 100, 80);
    passwordLabel->Caption = "Password";
    passwordLabel->Width = 80;
    auto* passwordEdit = CreateWizardObject<WebEdit>(page, "WebEdit", 200, 80);
    passwordEdit->Text.clear();
    passwordEdit->PasswordPrompt = true;

    auto* query = CreateWizardObject<WebQuery>(page, "WebQuery", 0, 0);
    query->SetConnection(&connection);
    // The typed values only ever reach the database as parameters.
    query->SetSQLText("select * from " + table.sqlName + " where " + loginColumn + "=:" + nameEdit->Name() +
                      " and " + passwordColumn + "=:" + passwordEdit->Name());
    Parameters& params = query->Parameters();
    params.Clear();
    for (const WebEdit* edit : {nameEdit, passwordEdit})
      params.CreateParameter(edit->Name(), static_cast<uint8_t>(FieldType::String), ParameterDirection::Input, 0,
                             Variant(std::string("0")));

    auto* button = CreateWizardObject<WebButton>(page, "WebButton", 200, 110);
    button->Caption = "Login";
    button->Command = ButtonCommand::cmdLogin;
    button->LoginQuery = query->Name();
    button->LoginIdField = c.loginIdField;
    button->LoginPermissionField = c.permissionField;
    button->LinkPage = c.loginPage;
  } catch (const std::exception& ex) {
    effects.error = ex.what();
  }
  ShowSelection(page);
  return effects;
}

}  // namespace mardelle
