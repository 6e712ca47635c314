// The Edit menu's commands on the selection.
#include <gtest/gtest.h>

#include "designer/editing/edit_commands.h"
#include "editing_page.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"

namespace mardelle {
namespace {

using namespace test;

std::vector<std::string> Order(const TMainWebForm& page) {
  std::vector<std::string> names;
  for (int i = 0; i < page.ComponentCount(); ++i) names.push_back(page.Components(i)->Name());
  return names;
}

TEST(AlignToGrid, PositionTable) {
  const std::pair<int64_t, int64_t> cases[] = {
      {0, 0},  {4, 0},  {5, 8},    {12, 8},  {13, 16}, {16, 16}, {-3, 0},
      {-4, 0}, {-8, 0}, {-11, -8}, {-12, -8}, {int64_t{INT32_MAX}, int64_t{INT32_MAX} + 1},
  };
  for (const auto& [v, expected] : cases) EXPECT_EQ(GridPosition(v), expected) << v;
}

TEST(AlignToGrid, MovesSelectedUnlockedObjectsAndKeepsSizes) {
  TMainWebForm page;
  Component* a = Place(page, kEdit, "Edit1", 13, 4, 33, 17, 1);
  Component* locked = Place(page, kEdit, "Edit2", 13, 4, 33, 17, 1 | 2);
  Component* unselected = Place(page, kEdit, "Edit3", 13, 4, 33, 17, 0);
  Component* table = Place(page, kTable, "Table1", 21, 37, 0, 0, 1);
  HeardChanges heard(page);
  AlignToGrid(page);
  EXPECT_EQ(Control(a).Left, 16);
  EXPECT_EQ(Control(a).Top, 0);
  EXPECT_EQ(Control(a).Width, 33);
  EXPECT_EQ(Control(a).Height, 17);
  EXPECT_EQ(Control(locked).Left, 13);
  EXPECT_EQ(Control(unselected).Left, 13);
  EXPECT_EQ(static_cast<WebTable*>(table)->Left, 24);
  EXPECT_EQ(static_cast<WebTable*>(table)->Top, 40);
  EXPECT_TRUE(page.Modified());
  EXPECT_TRUE(heard.Heard(page_change::kGeometry));

  // Already on the grid: nothing changes, the page is not marked.
  page.ClearModified();
  heard.Clear();
  AlignToGrid(page);
  EXPECT_FALSE(page.Modified());
  EXPECT_EQ(heard.kinds, 0u);
}

class RestackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Place(page, kEdit, "A", 0, 0, 10, 10, 0);
    Place(page, kEdit, "B", 0, 0, 10, 10, 1);
    Place(page, kEdit, "C", 0, 0, 10, 10, 1 | 2);  // locked objects restack too
    Place(page, kEdit, "D", 0, 0, 10, 10, 0);
  }
  TMainWebForm page;
};

TEST_F(RestackTest, BringToFrontKeepsTheSelectionsOrderOnTop) {
  HeardChanges heard(page);
  BringToFront(page);
  EXPECT_EQ(Order(page), (std::vector<std::string>{"A", "D", "B", "C"}));
  EXPECT_TRUE(page.Modified());
  EXPECT_TRUE(heard.Heard(page_change::kOrder));
  page.ClearModified();
  heard.Clear();
  BringToFront(page);  // already on top
  EXPECT_EQ(Order(page), (std::vector<std::string>{"A", "D", "B", "C"}));
  EXPECT_FALSE(page.Modified());
  EXPECT_TRUE(heard.Heard(page_change::kOrder));
}

TEST_F(RestackTest, SendToBackReversesTheSelectionAtTheBottom) {
  SendToBack(page);
  EXPECT_EQ(Order(page), (std::vector<std::string>{"C", "B", "A", "D"}));
  EXPECT_TRUE(page.Modified());
}

TEST_F(RestackTest, NothingSelectedChangesNothing) {
  for (int i = 0; i < page.ComponentCount(); ++i) page.Components(i)->SetTag(0);
  BringToFront(page);
  SendToBack(page);
  EXPECT_EQ(Order(page), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_FALSE(page.Modified());
}

TEST(Restack, MenuComponentStaysWhereItIs) {
  TMainWebForm page;
  Place(page, kMenu, "Menu1", 0, 0, 10, 10, 1);  // followed by its menu component
  Place(page, kEdit, "Edit1", 0, 0, 10, 10, 0);
  Component* menuComponent = page.Components(1);
  BringToFront(page);
  EXPECT_EQ(page.Components(2)->Name(), "Menu1");
  EXPECT_EQ(page.Components(0), menuComponent);
  SelectAll(page);
  InversionSelect(page);
  EXPECT_EQ(menuComponent->Tag(), 0);
}

TEST(LockCommands, MarkThePageOnlyWhenAMarkChanged) {
  TMainWebForm page;
  Component* a = Place(page, kEdit, "Edit1", 0, 0, 10, 10, 1 | 2 | 8);
  Component* b = Place(page, kEdit, "Edit2", 0, 0, 10, 10, 2);
  HeardChanges heard(page);
  LockSelected(page);
  EXPECT_FALSE(page.Modified());
  EXPECT_EQ(heard.kinds, 0u);
  UnlockSelected(page);
  EXPECT_TRUE(page.Modified());
  EXPECT_TRUE(heard.Heard(page_change::kLocks));
  EXPECT_EQ(a->Tag(), 1 | 8);
  EXPECT_EQ(b->Tag(), 2);  // not selected
}

TEST(SelectionCommands, SelectAllAndInversionLeaveThePageUnmarked) {
  TMainWebForm page;
  Component* a = Place(page, kEdit, "Edit1", 0, 0, 10, 10, 4);
  Component* b = Place(page, kEdit, "Edit2", 0, 0, 10, 10, 1);
  HeardChanges heard(page);
  SelectAll(page);
  EXPECT_EQ(a->Tag(), 5);
  EXPECT_EQ(b->Tag(), 1);
  EXPECT_TRUE(heard.Heard(page_change::kSelection));
  EXPECT_FALSE(heard.Heard(page_change::kSelectionShown));
  b->SetTag(0);
  InversionSelect(page);
  EXPECT_EQ(a->Tag(), 4);
  EXPECT_EQ(b->Tag(), 1);
  EXPECT_FALSE(page.Modified());
}

TEST(DeleteSelected, DeletesLockedObjectsAndShowsThePage) {
  TMainWebForm page;
  Place(page, kEdit, "Edit1", 0, 0, 10, 10, 1 | 2);
  Place(page, kEdit, "Edit2", 0, 0, 10, 10, 0);
  Place(page, kMenu, "Menu1", 0, 0, 10, 10, 1);
  HeardChanges heard(page);
  DeleteSelected(page);
  EXPECT_EQ(Order(page), (std::vector<std::string>{"Edit2"}));
  EXPECT_TRUE(page.Modified());
  EXPECT_TRUE(heard.Heard(page_change::kObjectsRemoved) && heard.Heard(page_change::kSelectionShown));
  EXPECT_EQ(heard.shown, nullptr);

  page.ClearModified();
  heard.Clear();
  DeleteSelected(page);
  EXPECT_FALSE(page.Modified());
  EXPECT_EQ(heard.kinds, 0u);
  EXPECT_EQ(page.ComponentCount(), 1);
}

TEST(DeleteSelected, ClearsTheReferencesToADeletedDataSet) {
  TMainWebForm page;
  auto* query = static_cast<WebQuery*>(Place(page, kQuery, "Query1", 0, 0));
  auto* other = static_cast<WebQuery*>(Place(page, kQuery, "Query2", 0, 0));
  auto* grid = static_cast<WebDBGrid*>(Place(page, kDBGrid, "DBGrid1", 0, 0, 10, 10));
  auto* edit = static_cast<WebDBEdit*>(Place(page, kDBEdit, "DBEdit1", 0, 0, 10, 10));
  auto* otherEdit = static_cast<WebDBEdit*>(Place(page, kDBEdit, "DBEdit2", 0, 0, 10, 10));
  auto* nav = static_cast<WebDBNavigator*>(Place(page, kDBNavigator, "DBNavigator1", 0, 0, 10, 10));
  auto* lookup = static_cast<WebDBLookupComboBox*>(Place(page, kDBLookupComboBox, "Lookup1", 0, 0, 10, 10));
  auto* detail = static_cast<WebQuery*>(Place(page, kQuery, "Query3", 0, 0));
  grid->DataSource.Set(query->OwnDataSource());
  grid->Columns.Add().DataField = "Name";
  edit->DataSource.Set(query->OwnDataSource());
  edit->DataField = "Name";
  otherEdit->DataSource.Set(other->OwnDataSource());
  otherEdit->DataField = "Title";
  nav->DataSource.Set(query->OwnDataSource());
  lookup->DataSource.Set(other->OwnDataSource());
  lookup->DataField = "CityId";
  lookup->ListSource.Set(query->OwnDataSource());
  lookup->KeyField = "Id";
  lookup->ListField = "Name";
  detail->SetDataSource(query->OwnDataSource());
  query->SetTag(1);

  DeleteSelected(page);
  EXPECT_EQ(page.FindComponentExact("Query1"), nullptr);
  EXPECT_FALSE(grid->DataSource);
  EXPECT_EQ(grid->Columns.Count(), 0);
  EXPECT_FALSE(edit->DataSource);
  EXPECT_EQ(edit->DataField, "");
  EXPECT_FALSE(nav->DataSource);
  EXPECT_FALSE(lookup->ListSource);
  EXPECT_EQ(lookup->KeyField, "");
  EXPECT_EQ(lookup->ListField, "");
  EXPECT_EQ(detail->DataSource(), nullptr);
  // Links to another data set stay.
  EXPECT_TRUE(otherEdit->DataSource);
  EXPECT_EQ(otherEdit->DataField, "Title");
  EXPECT_TRUE(lookup->DataSource);
  EXPECT_EQ(lookup->DataField, "CityId");
}

TEST(DeleteSelected, ClearsConnectionsAndMasterLinks) {
  TMainWebForm page;
  auto* connection = static_cast<WebDBConnection*>(Place(page, kConnection, "DBConnection1", 0, 0));
  auto* master = static_cast<WebTable*>(Place(page, kTable, "Table1", 0, 0));
  auto* detail = static_cast<WebTable*>(Place(page, kTable, "Table2", 0, 0));
  auto* query = static_cast<WebQuery*>(Place(page, kQuery, "Query1", 0, 0));
  master->SetConnection(connection);
  detail->SetConnection(connection);
  query->SetConnection(connection);
  detail->SetMasterSource(master->OwnDataSource());
  detail->SetMasterFields("Id");
  connection->SetTag(1);
  master->SetTag(1);
  DeleteSelected(page);
  EXPECT_EQ(Order(page), (std::vector<std::string>{"Table2", "Query1"}));
  EXPECT_EQ(detail->Connection(), nullptr);
  EXPECT_EQ(query->Connection(), nullptr);
  EXPECT_EQ(detail->MasterSource(), nullptr);
  EXPECT_EQ(detail->MasterFields(), "");
}

}  // namespace
}  // namespace mardelle
