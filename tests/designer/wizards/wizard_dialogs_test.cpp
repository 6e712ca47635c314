// The wizard dialogs driven through their widgets, keys included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "designer/wizards/data_wizard_dialog.h"
#include "designer/wizards/login_wizard_dialog.h"

namespace mardelle {
namespace {

QStringList Items(const QListWidget* list, bool selectedOnly) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    if (!selectedOnly || list->item(i)->isSelected()) out << list->item(i)->text();
  return out;
}

QStringList Items(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

struct Script {
  std::vector<std::string> messages;
  std::vector<std::string> listed;
  WizardMessage Message() {
    return [this](const std::string& text, const std::string&) { messages.push_back(text); };
  }
  FieldLister Lister() {
    return [this](const std::string& table) -> std::vector<std::string> {
      listed.push_back(table);
      if (table == "broken") throw std::runtime_error("cannot describe");
      return {"ID", "Name", "City"};
    };
  }
  // The data wizard's fields: a picture cannot be edited in a form.
  EditableFieldLister Fields() {
    return [this](const std::string& table) -> std::vector<WizardField> {
      listed.push_back(table);
      if (table == "broken") throw std::runtime_error("cannot describe");
      return {{"ID", true}, {"Name", true}, {"City", true}, {"Photo", false}};
    };
  }
};

TEST(DataWizardDialog, WalksItsPagesAndRefillsTheListsOnEveryChange) {
  Script s;
  DataWizardDialog d({"people", "towns"}, s.Fields(), s.Message());
  auto* table = d.findChild<QComboBox*>("tableName");
  auto* fields = d.findChild<QListWidget*>("fields");
  auto* editable = d.findChild<QListWidget*>("editableFields");
  auto* grid = d.findChild<QListWidget*>("gridFields");
  auto* hotColumn = d.findChild<QComboBox*>("hotTrackColumn");
  auto* link = d.findChild<QComboBox*>("linkField");
  auto* back = d.findChild<QPushButton*>("back");
  auto* next = d.findChild<QPushButton*>("next");
  ASSERT_TRUE(table && fields && editable && grid && hotColumn && link && back && next);
  EXPECT_FALSE(back->isEnabled());

  d.Next();
  EXPECT_EQ(s.messages, std::vector<std::string>{"Input or Select a Table Name First"});
  EXPECT_EQ(d.PageIndex(), 0);

  table->setEditText(" people ");
  d.Next();
  EXPECT_EQ(d.PageIndex(), 1);
  EXPECT_TRUE(back->isEnabled());
  EXPECT_EQ(s.listed, std::vector<std::string>{"people"});
  QStringList all{"ID", "Name", "City", "Photo"};
  EXPECT_EQ(Items(fields, true), all);
  // Only what an editor can show is offered to edit.
  EXPECT_EQ(Items(editable, false), (QStringList{"ID", "Name", "City"}));
  EXPECT_EQ(Items(editable, true), (QStringList{"ID", "Name", "City"}));
  EXPECT_EQ(Items(grid, true), all);
  EXPECT_EQ(Items(link), all);
  EXPECT_EQ(Items(hotColumn), all);

  // Keys alone change the selection: the dependent lists follow.
  d.show();
  fields->setFocus();
  fields->setCurrentRow(0);
  QTest::keyClick(fields, Qt::Key_Down);
  EXPECT_EQ(Items(fields, true), QStringList{"Name"});
  EXPECT_EQ(Items(editable, false), QStringList{"Name"});
  EXPECT_EQ(Items(grid, true), QStringList{"Name"});
  QTest::keyClick(fields, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Items(grid, true), (QStringList{"Name", "City"}));
  grid->setFocus();
  grid->setCurrentRow(0);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(Items(hotColumn), QStringList{"City"});
  EXPECT_EQ(Items(link), (QStringList{"Name", "City"}));

  // The hot-track lists apply only with a grid that hot-tracks.
  auto* showGrid = d.findChild<QCheckBox*>("showGrid");
  auto* hotTrack = d.findChild<QCheckBox*>("hotTrack");
  EXPECT_FALSE(hotColumn->isEnabled());
  hotTrack->setChecked(true);
  EXPECT_TRUE(hotColumn->isEnabled() && link->isEnabled());
  showGrid->setChecked(false);
  EXPECT_FALSE(hotColumn->isEnabled() || grid->isEnabled() || hotTrack->isEnabled());
  showGrid->setChecked(true);

  // Back and forth with the same table keeps the choices.
  d.Back();
  EXPECT_FALSE(back->isEnabled());
  d.Next();
  EXPECT_EQ(s.listed.size(), 1u);
  EXPECT_EQ(Items(fields, true), (QStringList{"Name", "City"}));

  d.Next();
  EXPECT_EQ(d.PageIndex(), 2);
  EXPECT_EQ(next->text(), "Finish");
  d.findChild<QCheckBox*>("buttonFirst")->setChecked(false);
  d.Back();
  EXPECT_EQ(next->text(), "Next >");
  d.Next();
  d.Next();
  EXPECT_EQ(d.result(), QDialog::Accepted);

  DataWizardChoices c = d.Choices();
  EXPECT_EQ(c.tableName, " people ");
  EXPECT_EQ(c.fields, (std::vector<std::string>{"Name", "City"}));
  EXPECT_EQ(c.gridFields, std::vector<std::string>{"City"});
  EXPECT_TRUE(c.hotTrack);
  EXPECT_EQ(c.hotTrackColumn, "City");
  EXPECT_EQ(c.linkField, "Name");
  EXPECT_FALSE(c.buttons[static_cast<int>(WizardButton::First)]);
  EXPECT_TRUE(c.buttons[static_cast<int>(WizardButton::Last)]);
}

TEST(DataWizardDialog, AFieldListFailureIsShownAndTheDialogStays) {
  Script s;
  DataWizardDialog d({}, s.Fields(), s.Message());
  d.findChild<QComboBox*>("tableName")->setEditText("broken");
  d.Next();
  EXPECT_EQ(s.messages, std::vector<std::string>{"cannot describe"});
  EXPECT_EQ(d.PageIndex(), 0);
}

TEST(LoginWizardDialog, AsksForWhatIsMissingAndListsTheNamedTablesFields) {
  Script s;
  LoginWizardDialog d({"Users"}, s.Lister(), "Home\r\nWelcome\r\n", s.Message());
  auto* table = d.findChild<QComboBox*>("tableName");
  auto* login = d.findChild<QComboBox*>("loginNameField");
  auto* password = d.findChild<QComboBox*>("passwordField");
  auto* page = d.findChild<QComboBox*>("loginPage");
  ASSERT_TRUE(table && login && password && page);
  EXPECT_EQ(Items(page), (QStringList{"Home", "Welcome"}));

  d.Finish();
  table->setEditText("Users");
  d.Finish();
  d.ListFields(login);
  EXPECT_EQ(Items(login), (QStringList{"ID", "Name", "City"}));
  login->setCurrentIndex(1);
  d.Finish();
  EXPECT_EQ(s.messages, (std::vector<std::string>{"Select or Input Table Name", "Select or Input Login Name Field",
                                                  "Select or Input Password Field"}));
  EXPECT_NE(d.result(), QDialog::Accepted);

  // Another table empties the field boxes.
  table->setEditText("Staff");
  EXPECT_EQ(login->count(), 0);
  EXPECT_EQ(login->currentText(), "");
  d.ListFields(password);
  EXPECT_EQ(s.listed.back(), "Staff");
  login->setEditText("Name");
  password->setEditText("City");
  page->setCurrentIndex(1);
  d.Finish();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  LoginWizardChoices c = d.Choices();
  EXPECT_EQ(c.tableName, "Staff");
  EXPECT_EQ(c.loginNameField, "Name");
  EXPECT_EQ(c.passwordField, "City");
  EXPECT_EQ(c.permissionField, "");
  EXPECT_EQ(c.loginPage, "Welcome");
}

}  // namespace
}  // namespace mardelle

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
