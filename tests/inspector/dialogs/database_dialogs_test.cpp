// The database objects' dialogs driven through their widgets; modal runs,
// messages and the name-picking dialog answer from a script.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>

#include "data/connection_string.h"
#include "data/provider.h"
#include "inspector/dialogs/add_field_dialog.h"
#include "inspector/dialogs/connection_string_dialog.h"
#include "inspector/dialogs/data_preview_dialog.h"
#include "inspector/dialogs/dialog_services.h"
#include "inspector/dialogs/fields_dialog.h"
#include "inspector/dialogs/grid_columns_dialog.h"
#include "inspector/dialogs/lookup_field_dialog.h"
#include "inspector/dialogs/qt_property_dialogs.h"
#include "inspector/dialogs/sql_params_dialog.h"
#include "model/main_web_form.h"
#include "model/page_model_context.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"

using namespace mardelle;

namespace {

namespace fs = std::filesystem;

class ScriptedServices : public DialogServices {
 public:
  std::vector<std::string> messages;  // "caption: text"
  std::deque<std::function<void(QDialog&)>> modal;  // one step per modal run
  std::deque<std::string> choices;
  std::vector<std::string> offered;
  void ShowMessage(QWidget*, const std::string& caption, const std::string& text, Icon) override {
    messages.push_back(caption + ": " + text);
  }
  int RunModal(QDialog& d) override {
    if (modal.empty()) return QDialog::Rejected;
    auto step = std::move(modal.front());
    modal.pop_front();
    step(d);
    return d.result();
  }
  std::string ChooseLines(QWidget*, const std::string& list, const std::string&) override {
    offered.push_back(list);
    if (choices.empty()) return "";
    std::string c = choices.front();
    choices.pop_front();
    return c;
  }
  bool EditWebFont(QWidget*, TIWFont& font) override {
    font.SetStyle(fsItalic);
    return true;
  }
  std::deque<std::string> dataLinkFiles;  // chosen in the file dialog, in turn
  std::optional<std::string> ChooseDataLinkFile(QWidget*, const std::string&) override {
    if (dataLinkFiles.empty()) return std::nullopt;
    std::string f = dataLinkFiles.front();
    dataLinkFiles.pop_front();
    return f;
  }
};

class DatabaseDialogs : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("mard-dlg-" + std::to_string(getpid()));
  std::string db;
  // The designer's pool names the program's data link folder.
  ConnectionPool pool{(dir / "datalinks").string()};
  PageModelContext pages = [this] {
    PageModelContext c;
    c.Pool = &pool;
    return c;
  }();
  TMainWebForm page{nullptr, &pages};
  ScriptedServices services;
  WebDBConnection* conn = nullptr;
  WebTable* books = nullptr;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "datalinks");
    db = (dir / "shop.db").string();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    sqlite3_exec(h,
                 "CREATE TABLE books(id INTEGER PRIMARY KEY, title VARCHAR(30), price NUMERIC(8,2));"
                 "INSERT INTO books VALUES(1,'Alpha',3),(2,'Beta',4);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
    conn = new WebDBConnection(&page);
    conn->SetName("Conn");
    conn->SetConnectionString("Provider=SQLite;Data Source=" + db);
    books = new WebTable(&page);
    books->SetName("Books");
    books->SetConnection(conn);
    books->SetTableName("books");
  }
  void TearDown() override {
    fs::remove_all(dir);
  }
  static QStringList Column(QTreeWidget* list, int column) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(column);
    return out;
  }
};

TEST_F(DatabaseDialogs, FieldsDialogAddsChosenFieldsAndMovesThem) {
  FieldsDialog d(&page, *books, services);
  EXPECT_EQ(d.windowTitle(), "Fields");
  for (const char* hint : {"Add Field", "Delete Field", "Create New Lookup Field", "Edit Lookup Field", "Move Up",
                           "Move Down", "Data Preview", "Close"})
    ASSERT_NE(d.Action(hint), nullptr) << hint;
  services.choices = {"title\r\nprice\r\n"};
  d.Action("Add Field")->trigger();
  EXPECT_EQ(services.offered.at(0), "id\r\ntitle\r\nprice\r\n");
  EXPECT_EQ(Column(d.List(), 0), (QStringList{"title", "price"}));
  EXPECT_EQ(Column(d.List(), 1), (QStringList{"String", "BCD"}));
  EXPECT_EQ(Column(d.List(), 2), (QStringList{"Data", "Data"}));
  EXPECT_EQ(d.Status()->text(), "Fields: 2");
  d.List()->topLevelItem(1)->setSelected(true);
  d.Action("Move Up")->trigger();
  EXPECT_EQ(Column(d.List(), 0), (QStringList{"price", "title"}));
  EXPECT_TRUE(d.List()->topLevelItem(0)->isSelected());
  EXPECT_TRUE(d.Changed());
}

// At the size a dialog opens in, none of its tool buttons hides behind the
// tool bar's overflow menu.
TEST_F(DatabaseDialogs, ToolBarsShowEveryButtonAtTheDialogsOwnSize) {
  auto* grid = new WebDBGrid(&page);
  grid->SetName("Grid");
  FieldsDialog fields(&page, *books, services);
  GridColumnsDialog columns(&page, *grid, services);
  for (QDialog* d : std::initializer_list<QDialog*>{&fields, &columns}) {
    d->show();
    QApplication::processEvents();
    auto* bar = d->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      QWidget* button = bar->widgetForAction(a);
      EXPECT_TRUE(button && button->isVisible()) << d->windowTitle().toStdString() << ": " << a->toolTip().toStdString();
      EXPECT_FALSE(a->toolTip().isEmpty());
    }
    d->hide();
  }
}

TEST(AddFieldDialogTest, AnswersTheSelectedLinesInListOrder) {
  AddFieldDialog d;
  d.Load("a\r\nb\r\nc\r\n", "Add Columns");
  EXPECT_EQ(d.windowTitle(), "Add Columns");
  d.List()->item(2)->setSelected(true);
  d.List()->item(0)->setSelected(true);
  d.Ok();
  EXPECT_EQ(d.Selected(), "a\r\nc\r\n");
  d.Load("a\r\n", "Add Fields");
  d.reject();
  EXPECT_EQ(d.Selected(), "");
}

TEST_F(DatabaseDialogs, LookupDialogShowsErrorAndStaysOpen) {
  books->AddField(1, "title");
  auto* authors = new WebTable(&page);
  authors->SetName("Authors");
  authors->AddField(1, "name");
  LookupFieldDialog d(&page, *books, services);
  d.Ok();
  EXPECT_EQ(services.messages, std::vector<std::string>{"Error: Name must be specified"});
  EXPECT_FALSE(d.Result());
  d.NameEdit()->setText("Writer");
  d.TypeBox()->setCurrentIndex(d.TypeBox()->findText("FixedChar"));
  d.KeyFieldsBox()->setEditText("title");
  d.LookupDataSetBox()->setCurrentIndex(0);
  d.LookupDataSetChosen();
  d.LookupKeysBox()->setEditText("name");
  d.ResultFieldBox()->setCurrentIndex(0);
  d.Ok();
  EXPECT_EQ(services.messages.size(), 2u);
  EXPECT_EQ(services.messages[1].rfind("Error: ", 0), 0u);
  EXPECT_FALSE(d.Result());
  d.TypeBox()->setCurrentIndex(d.TypeBox()->findText("String"));
  d.Ok();
  EXPECT_TRUE(d.Result());
  ASSERT_NE(books->FindField("Writer"), nullptr);
}

TEST_F(DatabaseDialogs, SqlDialogListsParametersAsTypedAndEditsOne) {
  auto* q = new WebQuery(&page);
  q->SetName("Q");
  q->SetConnection(conn);
  SqlParamsDialog d(*q, services);
  d.Memo()->setPlainText("SELECT * FROM books WHERE id = :A OR title = :B");
  EXPECT_EQ(Column(d.List(), 0), (QStringList{"A", "B"}));
  EXPECT_EQ(Column(d.List(), 1), (QStringList{"String", "String"}));
  d.List()->setCurrentItem(d.List()->topLevelItem(0));
  services.modal.push_back([](QDialog& dlg) {
    auto& p = static_cast<SqlParamDialog&>(dlg);
    EXPECT_EQ(p.NamePanel()->text(), "A");
    p.TypeBox()->setCurrentIndex(p.TypeBox()->findText("Integer"));
    p.TestValue()->setText("2");
    p.Ok();
  });
  d.EditParameter();
  EXPECT_EQ(Column(d.List(), 1), (QStringList{"Integer", "String"}));
  services.modal.push_back([](QDialog& dlg) {
    auto* view = dlg.findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), "Beta");
  });
  d.DataPreview();
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(d.Changed());
}

TEST_F(DatabaseDialogs, APreviewOfADeleteIsRefusedAndDeletesNothing) {
  auto* q = new WebQuery(&page);
  q->SetName("Purge");
  q->SetConnection(conn);
  q->SetSQLText("DELETE FROM books");
  ShowDataPreview(*q, services, nullptr);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].rfind("Error: ", 0), 0u);
  auto check = std::make_unique<DataPreviewDialog>(*books);
  EXPECT_EQ(check->Model()->rowCount(), 2);
}

TEST_F(DatabaseDialogs, ConnectionStringDialogBuildsAndKeepsDataLinkNames) {
  std::string link = (dir / "datalinks" / "shop.udl").string();
  std::ofstream(link) << "Provider=SQLite;Data Source=" << db << "\n";
  ConnectionStringDialog d(services, pool.DataLinkFolder());
  EXPECT_EQ(d.DataLinkFile()->count(), 1);
  d.Load("FILE NAME=" + link);
  EXPECT_TRUE(d.UseDataLinkFile()->isChecked());
  EXPECT_EQ(d.DataLinkFile()->currentText(), "shop.udl");
  EXPECT_FALSE(d.ConnectionString()->isEnabled());
  EXPECT_EQ(d.Result(), "FILE NAME=" + link);

  d.UseConnectionString()->click();
  EXPECT_TRUE(d.ConnectionString()->isEnabled());
  services.modal.push_back([&](QDialog& dlg) {
    auto& b = static_cast<ConnectionBuilderDialog&>(dlg);
    b.Field("Data Source")->setText(QString::fromStdString(db));
    b.TestConnection();
    b.Ok();
  });
  d.Build();
  EXPECT_EQ(services.messages, std::vector<std::string>{"Information: Test connection succeeded."});
  EXPECT_EQ(d.Result(), "Provider=SQLite;Data Source=" + db);

  // Through the inspector's interface: a cancelled dialog changes nothing.
  QtPropertyDialogs dialogs(&page, services);
  services.modal.push_back([](QDialog& dlg) { dlg.reject(); });
  EXPECT_FALSE(dialogs.EditConnectionString(*conn));
  services.modal.push_back([](QDialog& dlg) {
    auto& c = static_cast<ConnectionStringDialog&>(dlg);
    c.UseDataLinkFile()->click();
    c.DataLinkFile()->setEditText("shop.udl");
    c.accept();
  });
  EXPECT_TRUE(dialogs.EditConnectionString(*conn));
  EXPECT_EQ(conn->ConnectionString(), "FILE NAME=" + link);
}

TEST_F(DatabaseDialogs, BrowseTakesOnlyDataLinkFilesTheDataLayerReaches) {
  fs::create_directories(dir / "links");
  const std::string far = (dir / "links" / "far.udl").string();
  std::ofstream(far) << "Provider=SQLite;Data Source=/elsewhere.db\n";
  const std::string near = (dir / "datalinks" / "near.udl").string();
  std::ofstream(near) << "Provider=SQLite;Data Source=" << db << "\n";
  ConnectionStringDialog d(services, pool.DataLinkFolder());
  d.Load("");
  d.UseDataLinkFile()->click();
  d.DataLinkFile()->setEditText("kept.udl");
  services.dataLinkFiles = {far, near};
  d.Browse();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find("far.udl"), std::string::npos) << services.messages[0];
  EXPECT_NE(services.messages[0].find("data link folder"), std::string::npos) << services.messages[0];
  EXPECT_EQ(d.DataLinkFile()->currentText(), "kept.udl");
  d.Browse();
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(d.DataLinkFile()->currentText(), "near.udl");
  EXPECT_EQ(ResolveConnectionString(d.Result(), pool.DataLinkFolder()).Get({"data source"}), db);

  // A path typed by hand outside the folder keeps the dialog open.
  d.DataLinkFile()->setEditText(QString::fromStdString(far));
  d.show();
  d.Ok();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(services.messages.size(), 2u);
  d.DataLinkFile()->setEditText("near.udl");
  d.Ok();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(DatabaseDialogs, BuilderShowsAndKeepsOtherSpellingsOfItsKeys) {
  const std::string text = "Provider=PostgreSQL;Server=db1;dbname=shop;Username=ann;Pwd=secret";
  ConnectionBuilderDialog b(text, services, pool.DataLinkFolder());
  EXPECT_EQ(b.Field("Host")->text(), "db1");
  EXPECT_EQ(b.Field("Database")->text(), "shop");
  EXPECT_EQ(b.Field("User ID")->text(), "ann");
  EXPECT_EQ(b.Field("Password")->text(), "secret");
  EXPECT_EQ(b.Advanced()->rowCount(), 0);
  EXPECT_EQ(b.Built(), text);
  b.Field("Host")->setText("db2");
  EXPECT_EQ(b.Built(), "Provider=PostgreSQL;Server=db2;dbname=shop;Username=ann;Pwd=secret");
}

// A cancelled "Custom..." choice leaves the colour as it was; a confirmed
// one takes the colour picked.
TEST_F(DatabaseDialogs, ACancelledCustomColourLeavesTheColour) {
  struct Case {
    const char* what;
    int32_t given;
    std::optional<int32_t> picked;
    int32_t result;
    bool changed;
  };
  const Case cases[] = {
      {"a named colour, cancelled", 0x0000FF, std::nullopt, 0x0000FF, false},
      {"no colour, cancelled", 0x1FFFFFFF, std::nullopt, 0x1FFFFFFF, false},
      {"a custom colour, cancelled", 0x123456, std::nullopt, 0x123456, false},
      {"a named colour, picked", 0x0000FF, 0x00ABCDEF, 0x00ABCDEF, true},
  };
  for (const Case& c : cases) {
    auto* grid = new WebDBGrid(&page);
    TIWDBGridColumn& column = grid->Columns.Add();
    column.BGColor = c.given;
    column.Title.BGColor = c.given;
    GridColumnDialog d(&page, *grid, &column, services);
    for (ColourBox* box : {d.Colour(), d.TitleColour()}) {
      std::optional<int32_t> started;
      box->SetPicker([&](int32_t start) {
        started = start;
        return c.picked;
      });
      const QString before = box->currentText();
      // As a user's choice of "Custom...": the list shows it, then tells.
      box->setCurrentIndex(box->count() - 1);
      box->activated(box->count() - 1);
      EXPECT_TRUE(started.has_value()) << c.what;
      EXPECT_EQ(box->Colour(), c.result) << c.what;
      if (!c.changed) {
        EXPECT_EQ(box->currentText(), before) << c.what;
      }
    }
    d.Ok();
    EXPECT_EQ(d.Result(), c.changed) << c.what;
    EXPECT_EQ(column.BGColor, c.result) << c.what;
    EXPECT_EQ(column.Title.BGColor, c.result) << c.what;
    delete grid;
  }
}

TEST_F(DatabaseDialogs, GridColumnsDialogSelectsAddsAndEdits) {
  auto* grid = new WebDBGrid(&page);
  grid->SetName("Grid");
  GridColumnsDialog d(&page, *grid, services);
  d.SelectAndAdd();
  EXPECT_EQ(services.messages, std::vector<std::string>{"Select and Add: DBGrid Missing DataSet"});
  books->AddField(1, "id");
  books->AddField(1, "title");
  grid->DataSource.Set(books->OwnDataSource());
  services.choices = {"id\r\ntitle\r\n"};
  d.SelectAndAdd();
  EXPECT_EQ(Column(d.List(), 0), (QStringList{"id", "title"}));
  EXPECT_EQ(d.Status()->text(), "Columns: 2");

  services.modal.push_back([](QDialog& dlg) {
    auto& c = static_cast<GridColumnDialog&>(dlg);
    EXPECT_EQ(c.AlignmentBox()->currentText(), "Center");
    EXPECT_EQ(c.DataField()->count(), 2);
    c.TitleEdit()->setText("Price");
    c.Width()->setValue(80);
    c.EditColumnFont();
    c.Ok();
  });
  d.Add();
  ASSERT_EQ(grid->Columns.Count(), 3);
  EXPECT_EQ(grid->Columns[2].Title.Text, "Price");
  EXPECT_EQ(grid->Columns[2].Width, "80");
  EXPECT_EQ(grid->Columns[2].Font.Style(), fsItalic);

  grid->Columns[0].Width = "wide";
  d.List()->topLevelItem(0)->setSelected(true);
  services.modal.push_back([](QDialog& dlg) {
    auto& c = static_cast<GridColumnDialog&>(dlg);
    EXPECT_EQ(c.Width()->value(), 0);
    EXPECT_EQ(c.AlignmentBox()->currentText(), "Left");
    c.TitleEdit()->setText("Key");
    c.Ok();
  });
  d.Edit();
  EXPECT_EQ(grid->Columns[0].Title.Text, "Key");
  EXPECT_EQ(grid->Columns[0].Width, "wide");
  EXPECT_TRUE(d.Changed());
}

}  // namespace
