// The data wizard's objects over a real SQLite database.
#include <gtest/gtest.h>

#include "designer/editing/page_objects.h"
#include "designer/wizards/data_wizard.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/text_input_objects.h"
#include "wizard_db.h"

namespace mardelle {
namespace {

using test::WizardPage;

class DataWizard : public WizardPage {
 protected:
  void SetUp() override {
    WizardPage::SetUp();
    // ID has no editor of its own, Notes is a memo: neither gets one.
    Exec("CREATE TABLE people (ID NUMERIC PRIMARY KEY, Name VARCHAR(40), Active BOOLEAN, Notes TEXT)");
    Exec("INSERT INTO people VALUES (1, 'Ann', 1, 'x'), (2, 'Bob', 0, 'y')");
  }
  DataWizardChoices AllOf(const std::string& table, std::vector<std::string> fields) {
    DataWizardChoices c;
    c.tableName = table;
    c.fields = c.editableFields = c.gridFields = fields;
    return c;
  }
  // Caption and left of each button on the row at this top.
  std::vector<std::pair<std::string, int32_t>> ButtonsAt(int32_t top) const {
    std::vector<std::pair<std::string, int32_t>> row;
    for (int i = 0; i < page_.ComponentCount(); ++i)
      if (auto* b = AsPageObject<WebButton>(page_.Components(i)); b && b->Top == top) row.emplace_back(b->Caption, b->Left);
    return row;
  }
};

TEST_F(DataWizard, FourFieldTableGetsEditorsOnlyForWhatTheyCanShow) {
  page_.Modified = false;
  SurfaceEffects e = GenerateDataPage(page_, *connection_, AllOf("people", {"ID", "Name", "Active", "Notes"}));
  ASSERT_EQ(e.error, "");
  EXPECT_TRUE(e.repaint && e.reloadObjectList && e.showInInspector);
  EXPECT_EQ(e.inspectorObject, nullptr);  // many selected: the page's own properties
  EXPECT_TRUE(page_.Modified);

  std::vector<std::string> expected = {"Table1", "Label1", "DBEdit1", "DBCheckBox1", "DBGrid1"};
  std::vector<std::string> created = Created();
  ASSERT_GE(created.size(), expected.size() + 12);
  EXPECT_EQ(std::vector<std::string>(created.begin(), created.begin() + 5), expected);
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

  auto* label = Object<WebLabel>("Label1");
  auto* edit = Object<WebDBEdit>("DBEdit1");
  auto* box = Object<WebDBCheckBox>("DBCheckBox1");
  ASSERT_TRUE(label && edit && box);
  EXPECT_EQ(label->Caption, "Name");
  EXPECT_EQ(std::vector<int32_t>({label->Left, label->Top, label->Width}), std::vector<int32_t>({20, 100, 100}));
  EXPECT_EQ(std::vector<int32_t>({edit->Left, edit->Top, edit->Width}), std::vector<int32_t>({130, 100, 150}));
  EXPECT_EQ(edit->DataField, "Name");
  EXPECT_EQ(edit->DataSource.Get(), table->OwnDataSource());
  EXPECT_EQ(box->Caption, "Active");
  EXPECT_EQ(box->DataField, "Active");
  EXPECT_EQ(std::vector<int32_t>({box->Left, box->Top, box->Width}), std::vector<int32_t>({130, 125, 150}));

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
  EXPECT_EQ(next->Command, cmdDataSetNext);
  EXPECT_EQ(next->LinkComponent, "Table1");
  EXPECT_EQ(nextPage->Command, cmdDBGridNextPage);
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
    [](const auto& info) { return test::TestName(info.param.what); });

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
  page_.Modified = false;
  SurfaceEffects e = GenerateDataPage(page_, *connection_, AllOf("stale", {"a"}));
  EXPECT_NE(e.error, "");
  EXPECT_TRUE(e.repaint && e.reloadObjectList && e.showInInspector);
  ASSERT_EQ(Created(), std::vector<std::string>{"Table1"});
  EXPECT_TRUE(IsSelected(*page_.Components(1)));
  EXPECT_EQ(e.inspectorObject, page_.Components(1));
  EXPECT_TRUE(page_.Modified);
}

TEST_F(DataWizard, AMissingTableCreatesNothing) {
  page_.Modified = false;
  SurfaceEffects e = GenerateDataPage(page_, *connection_, AllOf("nosuch", {"a"}));
  EXPECT_EQ(e.error, "The table \"nosuch\" does not exist.");
  EXPECT_TRUE(Created().empty());
  EXPECT_FALSE(page_.Modified);
}

}  // namespace
}  // namespace mardelle
