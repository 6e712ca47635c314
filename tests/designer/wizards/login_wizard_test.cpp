// The login wizard's objects, and its query run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include "designer/editing/editing_page.h"

#include "data/query.h"
#include "designer/editing/page_objects.h"
#include "designer/wizards/data_wizard.h"
#include "designer/wizards/login_wizard.h"
#include "model/objects/text_input_objects.h"
#include "wizard_db.h"

namespace mardelle {
namespace {

TEST(LoginChoices, NameTheFirstMissingInput) {
  struct Case {
    LoginWizardChoices in;
    std::string message;
  };
  std::vector<Case> cases = {
      {{"", "Login", "Pwd", "", "", ""}, "Select or Input Table Name"},
      {{"  ", "Login", "Pwd", "", "", ""}, "Select or Input Table Name"},
      {{"Users", "", "Pwd", "", "", ""}, "Select or Input Login Name Field"},
      {{"Users", "Login", "", "", "", ""}, "Select or Input Password Field"},
      {{"Users", "Login", "Pwd", "", "", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckLoginChoices(c.in), c.message) << c.in.tableName;
}

// Runs the generated query with the values a browser would post.
int Matches(WebQuery& query, const std::string& login, const std::string& password) {
  query.Close();
  query.Parameters().Items(0)->SetValue(Variant(login));
  query.Parameters().Items(1)->SetValue(Variant(password));
  query.Open();
  return query.RecordCount();
}

class LoginWizard : public test::WizardPage {};

TEST_F(LoginWizard, BuildsTheEditsTheBoundQueryAndTheButton) {
  Exec("CREATE TABLE Users (Id INTEGER, Login VARCHAR(20), Pwd VARCHAR(20), Level INTEGER)");
  Exec("INSERT INTO Users VALUES (7, 'ann', 'secret', 3)");
  page_.ClearModified();
  LoginWizardChoices c{"Users", "Login", "Pwd", "Id", "", "Welcome"};
  test::HeardChanges heard(page_);
  SurfaceEffects e = GenerateLoginPage(page_, *connection_, c);
  ASSERT_EQ(e.error, "");
  EXPECT_TRUE(heard.Heard(page_change::kObjectsAdded) && heard.Heard(page_change::kSelectionShown));
  EXPECT_TRUE(page_.Modified());
  EXPECT_EQ(Created(), (std::vector<std::string>{"Label1", "Edit1", "Label2", "Edit2", "Query1",
                                                 "Button1"}));
  for (int i = 1; i < page_.ComponentCount(); ++i) EXPECT_TRUE(IsSelected(*page_.Components(i)));

  auto* nameLabel = Object<WebLabel>("Label1");
  auto* passwordLabel = Object<WebLabel>("Label2");
  auto* nameEdit = Object<WebEdit>("Edit1");
  auto* passwordEdit = Object<WebEdit>("Edit2");
  ASSERT_TRUE(nameLabel && passwordLabel && nameEdit && passwordEdit);
  EXPECT_EQ(nameLabel->Caption, "Login Name");
  EXPECT_EQ(std::vector<int32_t>({nameLabel->Left, nameLabel->Top, nameLabel->Width}), std::vector<int32_t>({100, 50, 80}));
  EXPECT_EQ(passwordLabel->Caption, "Password");
  EXPECT_EQ(std::vector<int32_t>({passwordLabel->Left, passwordLabel->Top}), std::vector<int32_t>({100, 80}));
  EXPECT_EQ(std::vector<int32_t>({nameEdit->Left, nameEdit->Top, passwordEdit->Left, passwordEdit->Top}),
            std::vector<int32_t>({200, 50, 200, 80}));
  EXPECT_EQ(nameEdit->Text, "");
  EXPECT_FALSE(nameEdit->PasswordPrompt);
  EXPECT_TRUE(passwordEdit->PasswordPrompt);

  auto* query = Object<WebQuery>("Query1");
  ASSERT_TRUE(query);
  EXPECT_EQ(query->SQLText(), "select * from Users where Login=:Edit1 and Pwd=:Edit2\r\n");
  EXPECT_EQ(query->Connection(), connection_);
  ASSERT_EQ(query->Parameters().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const Parameter* p = query->Parameters().Items(i);
    EXPECT_EQ(p->Name(), i == 0 ? "Edit1" : "Edit2");
    EXPECT_EQ(p->DataType(), static_cast<uint8_t>(FieldType::String));
    EXPECT_EQ(p->Direction(), ParameterDirection::Input);
    EXPECT_EQ(p->Size(), 0);
    EXPECT_EQ(p->AsString(), "0");
  }

  auto* button = Object<WebButton>("Button1");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->Caption, "Login");
  EXPECT_EQ(std::vector<int32_t>({button->Left, button->Top}), std::vector<int32_t>({200, 110}));
  EXPECT_EQ(button->Command, ButtonCommand::cmdLogin);
  EXPECT_EQ(button->LoginQuery, "Query1");
  EXPECT_EQ(button->LoginIdField, "Id");
  EXPECT_EQ(button->LoginPermissionField, "");
  EXPECT_EQ(button->LinkPage, "Welcome");

  EXPECT_EQ(Matches(*query, "ann", "secret"), 1);
  EXPECT_EQ(Matches(*query, "ann", "' or '1'='1"), 0);
}

TEST_F(LoginWizard, AMissingTableCreatesNothing) {
  SurfaceEffects e = GenerateLoginPage(page_, *connection_, {"Nobody", "Login", "Pwd", "", "", ""});
  EXPECT_EQ(e.error, "The table \"Nobody\" does not exist.");
  EXPECT_TRUE(Created().empty());
}

// On PostgreSQL, mixed case, blanks and reserved words must be quoted.
TEST_F(LoginWizard, QueryWithNamesThatNeedQuotingRunsOnPostgreSql) {
  if (!UsePostgreSql()) GTEST_SKIP() << test::PgServer::Error();
  Exec("DROP TABLE IF EXISTS \"App Users\"");
  Exec("CREATE TABLE \"App Users\" (id INTEGER, \"Login\" VARCHAR(20), \"user\" VARCHAR(20), \"Pass word\" VARCHAR(20))");
  Exec("INSERT INTO \"App Users\" VALUES (7, 'ann', 'x', 'secret')");
  LoginWizardChoices c{"app users", "Login", "Pass word", "id", "", ""};
  ASSERT_EQ(GenerateLoginPage(page_, *connection_, c).error, "");
  auto* query = Object<WebQuery>("Query1");
  ASSERT_TRUE(query);
  EXPECT_EQ(query->SQLText(),
            "select * from \"App Users\" where \"Login\"=:Edit1 and \"Pass word\"=:Edit2\r\n");
  EXPECT_EQ(Matches(*query, "ann", "secret"), 1);
  EXPECT_EQ(Matches(*query, "ann", "' or '1'='1"), 0);
  EXPECT_EQ(Matches(*query, "Ann", "secret"), 0);

  c.loginNameField = "user";
  c.passwordField = "ID";  // as the table spells it
  ASSERT_EQ(GenerateLoginPage(page_, *connection_, c).error, "");
  auto* second = Object<WebQuery>("Query2");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->SQLText(), "select * from \"App Users\" where \"user\"=:Edit3 and id=:Edit4\r\n");
  EXPECT_EQ(Matches(*second, "x", "7"), 1);

  // The data wizard's query over the same table.
  DataWizardChoices data;
  data.tableName = "app users";
  data.query = true;
  data.fields = data.editableFields = data.gridFields = {"Login", "user", "Pass word"};
  ASSERT_EQ(GenerateDataPage(page_, *connection_, data).error, "");
  auto* third = Object<WebQuery>("Query3");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->SQLText(), "select * from \"App Users\"\r\n");
  EXPECT_EQ(third->RecordCount(), 1);
  EXPECT_EQ(third->Fields().Count(), 3);
  Exec("DROP TABLE \"App Users\"");
}

}  // namespace
}  // namespace mardelle
