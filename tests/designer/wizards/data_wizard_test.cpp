// The data wizard's objects over a real SQLite database.
#include <gtest/gtest.h>

#include "data/field_types.h"
#include "data/query.h"
#include "designer/editing/editing_page.h"
#include "designer/editing/page_objects.h"
#include "designer/wizards/data_wizard.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/text_input_objects.h"
#include "web/request.h"
#include "wizard_db.h"

namespace mardelle {
namespace {

using test::WizardPage;

class DataWizard : public WizardPage {
 protected:
  void SetUp() override {
    WizardPage::SetUp();
    // ID is a decimal column, Notes a text without a size: both get editors.
    Exec("CREATE TABLE people (ID NUMERIC PRIMARY KEY, Name VARCHAR(40), Active BOOLEAN, Notes TEXT)");
    Exec("INSERT INTO people VALUES (1, 'Ann', 1, 'x'), (2, 'Bob', 0, 'y')");
  }
  DataWizardChoices AllOf(const std::string& table, std::vector<std::string> fields) {
    DataWizardChoices c;
    c.tableName = table;
    c.fields = c.editableFields = c.gridFields = fields;
    return c;
  }
  // The data-aware control of the page that edits this field, if any.
  TIWDBEntryControl* EditorOf(const std::string& field) const {
    for (int i = 0; i < page_.ComponentCount(); ++i)
      if (auto* c = dynamic_cast<TIWDBEntryControl*>(page_.Components(i)); c && c->DataField == field) return c;
    return nullptr;
  }
  // The label on the editor's row, if any.
  WebLabel* LabelBefore(const TIWDBEntryControl& editor) const {
    for (int i = 0; i < page_.ComponentCount(); ++i)
      if (auto* l = AsPageObject<WebLabel>(page_.Components(i)); l && l->Top == editor.Top && l->Left == 20) return l;
    return nullptr;
  }
  // One value as the database holds it.
  std::string Stored(const std::string& sql) {
    DbQuery q;
    q.SetConnection(connection_);
    q.SetSQLText(sql);
    q.Open();
    return q.Fields().Items(0)->AsString();
  }
  // Caption and left of each button on the row at this top.
  std::vector<std::pair<std::string, int32_t>> ButtonsAt(int32_t top) const {
    std::vector<std::pair<std::string, int32_t>> row;
    for (int i = 0; i < page_.ComponentCount(); ++i)
      if (auto* b = AsPageObject<WebButton>(page_.Components(i)); b && b->Top == top) row.emplace_back(b->Caption, b->Left);
    return row;
  }
};

TEST_F(DataWizard, EveryTickedFieldGetsAnEditorOnItsOwnRow) {
  page_.ClearModified();
  test::HeardChanges heard(page_);
  SurfaceEffects e = GenerateDataPage(page_, *connection_, AllOf("people", {"ID", "Name", "Active", "Notes"}));
  ASSERT_EQ(e.error, "");
  EXPECT_TRUE(heard.Heard(page_change::kObjectsAdded) && heard.Heard(page_change::kSelectionShown));
  EXPECT_EQ(heard.shown, nullptr);  // many selected: the page's own properties
  EXPECT_TRUE(page_.Modified());

  std::vector<std::string> expected = {"Table1", "Label1", "DBEdit1", "Label2", "DBEdit2", "Label3",
                                       "DBCheckBox1", "Label4", "DBMemo1", "DBGrid1"};
  std::vector<std::string> created = Created();
  ASSERT_EQ(created.size(), expected.size() + 12);
  EXPECT_EQ(std::vector<std::string>(created.begin(), created.begin() + expected.size()), expected);
  EXPECT_FALSE(IsSelected(*connection_));
  for (int i = 1; i < page_.ComponentCount(); ++i) EXPECT_TRUE(IsSelected(*page_.Components(i)));

  auto* table = Object<WebTable>("Table1");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->TableName(), "people");
  EXPECT_EQ(table->Connection(), connection_);
  EXPECT_EQ(table->Left, 0);
  EXPECT_EQ(table->Top, 0);
  EXPECT_TRUE(table->Active());
  EXPECT_FALSE(table->DefaultFields());
  ASSERT_EQ(table->Fields().Count(), 4);

  // Label at 20, editor at 130, a row of 25 for each field.
  struct EditorRow {
    const char* label;
    const char* editor;
    const char* field;
    int32_t top;
  };
  for (const EditorRow& r : {EditorRow{"Label1", "DBEdit1", "ID", 100}, EditorRow{"Label2", "DBEdit2", "Name", 125},
                             EditorRow{"Label3", "DBCheckBox1", "Active", 150},
                             EditorRow{"Label4", "DBMemo1", "Notes", 175}}) {
    SCOPED_TRACE(r.field);
    auto* label = Object<WebLabel>(r.label);
    auto* editor = dynamic_cast<TIWDBEntryControl*>(page_.FindComponentExact(r.editor));
    ASSERT_TRUE(label && editor);
    EXPECT_EQ(label->Caption, r.field);
    EXPECT_EQ(std::vector<int32_t>({label->Left, label->Top, label->Width}), std::vector<int32_t>({20, r.top, 100}));
    EXPECT_EQ(std::vector<int32_t>({editor->Left, editor->Top, editor->Width, editor->Height}),
              std::vector<int32_t>({130, r.top, 150, 21}));
    EXPECT_EQ(editor->DataField, r.field);
    EXPECT_EQ(editor->DataSource.Get(), table->OwnDataSource());
  }
  // The label names the field: the check box shows no caption that a saved page would lose.
  auto* box = Object<WebDBCheckBox>("DBCheckBox1");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Caption, "");

  auto* grid = Object<WebDBGrid>("DBGrid1");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Left, 300);
  EXPECT_EQ(grid->Top, 100);
  EXPECT_EQ(grid->RowLimit, 10);
  EXPECT_EQ(grid->RowCurrentColor, static_cast<int32_t>(0xFF000018u));
  EXPECT_EQ(grid->RowAlternateColor, 0x00F0F0F0);
  EXPECT_FALSE(grid->FromStart);
  EXPECT_FALSE(grid->UseFrame);
  ASSERT_EQ(grid->Columns.Count(), 4);
  EXPECT_EQ(grid->Columns[3].DataField, "Notes");
  for (int i = 0; i < grid->Columns.Count(); ++i) EXPECT_EQ(grid->Columns[i].Title.Text, grid->Columns[i].DataField);
  // The titles and ten rows of about 19 pixels fit, with room for a scroll bar.
  EXPECT_GE(grid->Height, 11 * 19 + 20);
  EXPECT_EQ(grid->Columns[0].Title.BGColor, static_cast<int32_t>(0xFF00000Fu));
  EXPECT_EQ(grid->Columns[0].LinkField, "");

  using Row = std::vector<std::pair<std::string, int32_t>>;
  EXPECT_EQ(ButtonsAt(20), (Row{{"|<First", 20}, {"<<Prior Page", 100}, {"<Prior", 180}, {"Next>", 260},
                         {"Next Page>>", 340}, {"Last>|", 420}}));
  EXPECT_EQ(ButtonsAt(50), (Row{{"Edit", 20}, {"Insert", 100}, {"Delete", 180}, {"Post", 260}, {"Cancel", 340},
                         {"Refresh", 420}}));
  auto* next = Object<WebButton>("Button4");
  auto* nextPage = Object<WebButton>("Button5");
  ASSERT_TRUE(next && nextPage);
  EXPECT_EQ(next->Command, ButtonCommand::cmdDataSetNext);
  EXPECT_EQ(next->LinkComponent, "Table1");
  EXPECT_EQ(nextPage->Command, ButtonCommand::cmdDBGridNextPage);
  EXPECT_EQ(nextPage->LinkComponent, "DBGrid1");
}

struct ButtonCase {
  const char* what;
  std::vector<WizardButton> unchecked;
  bool grid;
  std::vector<std::pair<std::string, int32_t>> row1, row2;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.what; }

class DataWizardButtons : public DataWizard, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(DataWizardButtons, TakeTheirPlacesFromTheLeft) {
  const ButtonCase& c = GetParam();
  DataWizardChoices choices = AllOf("people", {"ID", "Name"});
  choices.showGrid = c.grid;
  for (WizardButton b : c.unchecked) choices.buttons[static_cast<int>(b)] = false;
  ASSERT_EQ(GenerateDataPage(page_, *connection_, choices).error, "");
  EXPECT_EQ(ButtonsAt(20), c.row1);
  EXPECT_EQ(ButtonsAt(50), c.row2);
}

using B = WizardButton;
INSTANTIATE_TEST_SUITE_P(
    Cases, DataWizardButtons,
    ::testing::Values(
        ButtonCase{"without First", {B::First}, true,
                   {{"<<Prior Page", 20}, {"<Prior", 100}, {"Next>", 180}, {"Next Page>>", 260}, {"Last>|", 340}},
                   {{"Edit", 20}, {"Insert", 100}, {"Delete", 180}, {"Post", 260}, {"Cancel", 340}, {"Refresh", 420}}},
        ButtonCase{"without a grid", {}, false,
                   {{"|<First", 20}, {"<Prior", 100}, {"Next>", 180}, {"Last>|", 260}},
                   {{"Edit", 20}, {"Insert", 100}, {"Delete", 180}, {"Post", 260}, {"Cancel", 340}, {"Refresh", 420}}},
        ButtonCase{"without Edit and Post", {B::Edit, B::Post, B::NextPage}, true,
                   {{"|<First", 20}, {"<<Prior Page", 100}, {"<Prior", 180}, {"Next>", 260}, {"Last>|", 340}},
                   {{"Insert", 20}, {"Delete", 100}, {"Cancel", 180}, {"Refresh", 260}}}),
    [](const auto& paramInfo) { return test::TestName(paramInfo.param.what); });

TEST_F(DataWizard, QueryWithoutEditorsPutsTheGridLeftAndLinksTheHotTrackColumn) {
  DataWizardChoices c = AllOf("  PEOPLE ", {"ID", "Name", "Missing"});
  c.query = true;
  c.editable = false;
  c.gridFields = {"Name", "Missing", "ID"};
  c.hotTrack = true;
  c.hotTrackColumn = "Name";
  c.linkField = "ID";
  ASSERT_EQ(GenerateDataPage(page_, *connection_, c).error, "");
  auto* query = Object<WebQuery>("Query1");
  ASSERT_TRUE(query);
  EXPECT_EQ(query->SQLText(), "select * from people\r\n");
  EXPECT_TRUE(query->Active());
  EXPECT_EQ(query->RecordCount(), 2);
  EXPECT_EQ(query->Fields().Count(), 2);  // no field for a name the table lacks
  EXPECT_EQ(Object<WebLabel>("Label1"), nullptr);
  auto* grid = Object<WebDBGrid>("DBGrid1");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Left, 20);
  ASSERT_EQ(grid->Columns.Count(), 2);
  EXPECT_EQ(grid->Columns[0].DataField, "Name");
  EXPECT_EQ(grid->Columns[0].LinkField, "ID");
  EXPECT_EQ(grid->Columns[1].LinkField, "");
}

TEST_F(DataWizard, NamesThatNeedQuotingGiveAStatementThatRuns) {
  Exec("CREATE TABLE \"order \"\"lines\"\"\" (\"select\" INTEGER, \"Unit Price\" REAL)");
  Exec("INSERT INTO \"order \"\"lines\"\"\" VALUES (1, 2.5)");
  DataWizardChoices c = AllOf("order \"lines\"", {"select", "Unit Price"});
  c.query = true;
  ASSERT_EQ(GenerateDataPage(page_, *connection_, c).error, "");
  auto* query = Object<WebQuery>("Query1");
  ASSERT_TRUE(query);
  EXPECT_EQ(query->SQLText(), "select * from \"order \"\"lines\"\"\"\r\n");
  ASSERT_TRUE(query->Active());
  EXPECT_EQ(query->FieldByName("Unit Price")->AsString(), "2.5");

  c.query = false;
  ASSERT_EQ(GenerateDataPage(page_, *connection_, c).error, "");
  auto* table = Object<WebTable>("Table1");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->TableName(), "order \"lines\"");
  EXPECT_TRUE(table->Active());
  EXPECT_EQ(table->RecordCount(), 1);
}

TEST_F(DataWizard, AFailurePartWayKeepsWhatWasMadeSelectedAndReportsIt) {
  // A view whose table is gone is listed, but its columns cannot be described.
  Exec("CREATE TABLE gone (a INTEGER)");
  Exec("CREATE VIEW stale AS SELECT a FROM gone");
  Exec("DROP TABLE gone");
  page_.ClearModified();
  test::HeardChanges heard(page_);
  SurfaceEffects e = GenerateDataPage(page_, *connection_, AllOf("stale", {"a"}));
  EXPECT_NE(e.error, "");
  EXPECT_TRUE(heard.Heard(page_change::kObjectsAdded) && heard.Heard(page_change::kSelectionShown));
  ASSERT_EQ(Created(), std::vector<std::string>{"Table1"});
  EXPECT_TRUE(IsSelected(*page_.Components(1)));
  EXPECT_EQ(heard.shown, page_.Components(1));
  EXPECT_TRUE(page_.Modified());
}

// Types no provider here reports still get the editor their values need.
TEST(WizardEditorFor, EveryFieldTypeThatHoldsTextNumbersOrDatesHasAnEditor) {
  using T = FieldType;
  using E = WizardEditor;
  const std::vector<std::pair<T, E>> cases = {
      {T::AutoInc, E::Edit},    {T::Word, E::Edit},       {T::Currency, E::Edit}, {T::Time, E::Edit},
      {T::WideString, E::Edit}, {T::TimeStamp, E::Edit},  {T::Memo, E::Memo},     {T::Boolean, E::CheckBox},
      {T::Bytes, E::None},      {T::VarBytes, E::None},   {T::Graphic, E::None},  {T::OraBlob, E::None},
      {T::FmtMemo, E::None},    {T::FixedChar, E::None},  {T::Unknown, E::None}};
  for (const auto& [type, editor] : cases)
    EXPECT_EQ(WizardEditorFor(static_cast<uint8_t>(type)), editor) << FieldTypeName(static_cast<uint8_t>(type));
  EXPECT_EQ(WizardEditorFor(kLastFieldType + 1), E::None);
}

// A column type, the field the data layer makes of it and the editor the
// wizard gives it ("" when a form cannot edit it, and "Editable" leaves it out).
struct ColumnCase {
  const char* declared;
  const char* fieldType;
  const char* editor;
};

class DataWizardColumns : public DataWizard {
 protected:
  // A table with a column of each case, every column ticked: each one
  // offered to edit gets its editor and label on the next row, and the
  // others get nothing.
  void ExpectEditors(const std::vector<ColumnCase>& cases) {
    const std::string table = "kinds";
    std::vector<std::string> names;
    std::string columns;
    for (size_t i = 0; i < cases.size(); ++i) {
      names.push_back("c" + std::to_string(i));
      columns += (i ? ", " : "") + names.back() + " " + cases[i].declared;
    }
    Exec("DROP TABLE IF EXISTS " + table);
    Exec("CREATE TABLE " + table + " (" + columns + ")");
    std::vector<WizardField> offered = WizardFields(*connection_, table);
    ASSERT_EQ(offered.size(), cases.size());
    DataWizardChoices c = AllOf(table, names);
    c.editableFields.clear();
    for (const WizardField& f : offered)
      if (f.editable) c.editableFields.push_back(f.name);
    ASSERT_EQ(GenerateDataPage(page_, *connection_, c).error, "");
    auto* dataSet = Object<WebTable>("Table1");
    ASSERT_TRUE(dataSet);
    int32_t top = 100;
    for (size_t i = 0; i < cases.size(); ++i) {
      const ColumnCase& k = cases[i];
      SCOPED_TRACE(k.declared);
      EXPECT_EQ(offered[i].name, names[i]);
      Field* field = dataSet->FindField(names[i]);
      ASSERT_TRUE(field);
      EXPECT_EQ(FieldTypeName(field->DataType()), k.fieldType);
      const std::string editor = k.editor;
      EXPECT_EQ(offered[i].editable, !editor.empty());
      TIWDBEntryControl* made = EditorOf(names[i]);
      if (editor.empty()) {
        EXPECT_EQ(made, nullptr);
        continue;
      }
      ASSERT_TRUE(made);
      EXPECT_EQ(made->ClassName(), editor);
      EXPECT_EQ(made->Top, top);
      EXPECT_EQ(made->Left, 130);
      if (editor != "WebDBCheckBox") {
        WebLabel* label = LabelBefore(*made);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->Caption, names[i]);
      }
      top += 25;
    }
    Exec("DROP TABLE " + table);
  }
};

TEST_F(DataWizardColumns, SqliteColumnTypesGetTheirEditors) {
  const std::vector<ColumnCase> cases = {
      {"INTEGER PRIMARY KEY", "Integer", "WebDBEdit"}, {"TEXT", "Memo", "WebDBMemo"},
      {"VARCHAR(40)", "String", "WebDBEdit"},          {"NUMERIC", "BCD", "WebDBEdit"},
      {"DECIMAL(30,2)", "FMTBcd", "WebDBEdit"},        {"REAL", "Float", "WebDBEdit"},
      {"BIGINT", "Largeint", "WebDBEdit"},             {"BOOLEAN", "Boolean", "WebDBCheckBox"},
      {"DATE", "Date", "WebDBEdit"},                   {"DATETIME", "DateTime", "WebDBEdit"},
      {"BLOB", "Blob", ""},                            {"CLOB", "Memo", "WebDBMemo"}};
  ExpectEditors(cases);
}

TEST_F(DataWizardColumns, PostgreSqlColumnTypesGetTheirEditors) {
  if (!UsePostgreSql()) GTEST_SKIP() << test::PgServer::Error();
  const std::vector<ColumnCase> cases = {
      {"serial PRIMARY KEY", "Integer", "WebDBEdit"}, {"text", "Memo", "WebDBMemo"},
      {"varchar", "Memo", "WebDBMemo"},               {"varchar(20)", "String", "WebDBEdit"},
      {"numeric", "FMTBcd", "WebDBEdit"},             {"numeric(10,2)", "BCD", "WebDBEdit"},
      {"bigint", "Largeint", "WebDBEdit"},            {"boolean", "Boolean", "WebDBCheckBox"},
      {"bytea", "Blob", ""},                          {"uuid", "Guid", "WebDBEdit"},
      {"timestamp", "DateTime", "WebDBEdit"}};
  ExpectEditors(cases);
}

// The example's books: a text and a decimal column edited and saved through
// the editors the wizard made, line breaks and decimals kept.
class DataWizardBooks : public DataWizard {
 protected:
  void EditAndSave(const std::string& titleSql, const std::string& priceSql) {
    DataWizardChoices c = AllOf("books", {"id", "title", "author", "price"});
    ASSERT_EQ(GenerateDataPage(page_, *connection_, c).error, "");
    auto* books = Object<WebTable>("Table1");
    TIWDBEntryControl* title = EditorOf("title");
    TIWDBEntryControl* price = EditorOf("price");
    ASSERT_TRUE(books && title && price);
    EXPECT_EQ(title->LinkedText(), "Old");
    EXPECT_EQ(price->LinkedText(), "9.5");
    books->Edit();
    title->ApplyPostedValues(FormValues{{title->Name(), "Two\r\nlines"}});
    price->ApplyPostedValues(FormValues{{price->Name(), "12.75"}});
    books->Post();
    EXPECT_EQ(Stored(titleSql), "Two\r\nlines");
    EXPECT_EQ(Stored(priceSql), "12.75");
    books->Close();
    books->Open();
    EXPECT_EQ(title->LinkedText(), "Two\r\nlines");
    EXPECT_EQ(price->LinkedText(), "12.75");
  }
};

TEST_F(DataWizardBooks, SqliteTextAndNumericAreEditedAndSaved) {
  Exec("CREATE TABLE books (id INTEGER PRIMARY KEY, title TEXT, author TEXT, price NUMERIC)");
  Exec("INSERT INTO books VALUES (1, 'Old', 'Ann', 9.5)");
  EditAndSave("SELECT title FROM books", "SELECT CAST(price AS TEXT) FROM books");
}

TEST_F(DataWizardBooks, PostgreSqlTextAndNumericAreEditedAndSaved) {
  if (!UsePostgreSql()) GTEST_SKIP() << test::PgServer::Error();
  Exec("DROP TABLE IF EXISTS books");
  Exec("CREATE TABLE books (id serial PRIMARY KEY, title text, author text, price numeric)");
  Exec("INSERT INTO books (title, author, price) VALUES ('Old', 'Ann', 9.5)");
  EditAndSave("SELECT title FROM books", "SELECT price::text FROM books");
  Exec("DROP TABLE books");
}

TEST_F(DataWizard, AMissingTableCreatesNothing) {
  page_.ClearModified();
  SurfaceEffects e = GenerateDataPage(page_, *connection_, AllOf("nosuch", {"a"}));
  EXPECT_EQ(e.error, "The table \"nosuch\" does not exist.");
  EXPECT_TRUE(Created().empty());
  EXPECT_FALSE(page_.Modified());
}

}  // namespace
}  // namespace mardelle
