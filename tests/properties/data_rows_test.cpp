// The rows of the data-aware controls and of the connection, tables and
// queries, over a small SQLite database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/data_error.h"
#include "inspector_fixture.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/properties/page_lists.h"
#include "test_folder.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

class DataRows : public InspectorTest {
 protected:
  TestFolder dir{"mard-prp"};
  std::string db;
  WebDBConnection* conn = nullptr;
  WebTable* authors = nullptr;
  WebTable* books = nullptr;
  WebQuery* titles = nullptr;

  void SetUp() override {
    db = (dir / "shop.db").string();
    Exec("CREATE TABLE authors(id INTEGER PRIMARY KEY, name TEXT);"
         "INSERT INTO authors VALUES(1,'Ann'),(2,'Bob');"
         "CREATE TABLE books(id INTEGER PRIMARY KEY, author INTEGER, title TEXT);"
         "INSERT INTO books VALUES(10,1,'Alpha'),(11,2,'Beta');");
    conn = Add<WebDBConnection>("Conn");
    conn->SetConnectionString("Provider=SQLite;Data Source=" + db);
    authors = Add<WebTable>("Authors");
    authors->SetConnection(conn);
    authors->SetTableName("authors");
    books = Add<WebTable>("Books");
    books->SetConnection(conn);
    books->SetTableName("books");
    titles = Add<WebQuery>("Titles");
    titles->SetConnection(conn);
    titles->SetSQLText("SELECT title FROM books");
  }

  void Exec(const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
  }
  int Count(const char* table) {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, (std::string("SELECT COUNT(*) FROM ") + table).c_str(), -1, &st, nullptr);
    int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n;
  }
  // Shows an object's rows in the grid and picks one.
  int Show(Component* o, const std::string& row) {
    EXPECT_TRUE(grid.ShowObject(o));
    int i = GridRow(row);
    EXPECT_GE(i, 0) << row;
    return i;
  }
};

// ---- Data-aware controls ------------------------------------------------

TEST_F(DataRows, DataSetLinkRelinksWithoutOpening) {
  auto* edit = Add<WebDBEdit>("DBEdit1");
  TPrp& w = Load(edit);
  const TPropertyObject& row = w.Properties()[RowIndex(w, "DataSet")];
  EXPECT_EQ(row.Value, "");
  EXPECT_EQ(row.List, "Authors\r\nBooks\r\nTitles\r\n");
  EXPECT_EQ(ApplyText(w, "DataSet", "Books"), "Books");
  EXPECT_EQ(edit->DataSource.Get(), books->OwnDataSource());
  EXPECT_FALSE(books->Active());
  Reset();
  EXPECT_EQ(ApplyText(w, "DataSet", "Books"), "Books");
  ExpectUntouched("same data set");
  EXPECT_EQ(ApplyText(w, "DataSet", "Titles"), "Titles");
  EXPECT_FALSE(books->Active());
  EXPECT_FALSE(titles->Active());
  EXPECT_EQ(ApplyText(w, "DataSet", "Conn"), "");  // no data set of that name unlinks
  EXPECT_FALSE(edit->DataSource);
}

TEST_F(DataRows, LinkRowsLookOnlyAtTheirOwnLink) {
  auto* lookup = Add<WebDBLookupListBox>("Lookup1");
  auto* nav = Add<WebDBNavigator>("Nav1");
  lookup->ListSource.Set(authors->OwnDataSource());
  TPrp& w = Load(lookup);
  EXPECT_EQ(w.Properties()[RowIndex(w, "DataSet")].Value, "");
  EXPECT_EQ(w.Properties()[RowIndex(w, "ListDataSet")].Value, "Authors");
  ApplyText(w, "DataSet", "Books");
  EXPECT_EQ(lookup->ListSource.Get(), authors->OwnDataSource());
  nav->DataSource.Set(titles->OwnDataSource());
  TPrp& n = Load(nav);
  EXPECT_EQ(n.Properties()[RowIndex(n, "DataSet")].Value, "Titles");
}

TEST_F(DataRows, FieldRowsStoreEveryTypedTextAndListTheDataSetsFields) {
  auto* lookup = Add<WebDBLookupComboBox>("Lookup1");
  int field = Show(lookup, "DataField");
  EXPECT_TRUE(grid.PickList(field).empty());  // no data set yet
  for (const char* text : {"t", "ti", "title"}) {
    grid.ChangeCell(field, text);
    EXPECT_EQ(lookup->DataField, text);
  }
  EXPECT_TRUE(page.Modified());
  grid.ChangeCell(GridRow("ListDataSet"), "Authors");
  EXPECT_EQ(grid.PickList(GridRow("KeyField")), (std::vector<std::string>{"id", "name"}));
  EXPECT_TRUE(grid.PickList(field).empty());  // DataSet is still empty
  EXPECT_FALSE(authors->Active());            // described, not opened
  grid.ChangeCell(GridRow("KeyField"), "nosuchfield");  // stored unchecked
  EXPECT_EQ(lookup->KeyField, "nosuchfield");
}

TEST_F(DataRows, DataAwareRulesOfTheTables) {
  auto* check = Add<WebDBCheckBox>("DBCheckBox1");
  auto* file = Add<WebDBFile>("DBFile1");
  auto* list = Add<WebDBListBox>("DBListBox1");
  auto* label = Add<WebDBLabel>("DBLabel1");
  EXPECT_EQ(ApplyText(Load(check), "Style", "Cool"), "Cool");
  EXPECT_EQ(check->Style, TCheckBoxStyle::stCool);
  EXPECT_EQ(ApplyText(Load(check), "Style", "Normal"), "Normal");
  EXPECT_EQ(check->Style, TCheckBoxStyle::stNormal);
  EXPECT_EQ(ApplyInt(Load(check), "Width", 300), 300);
  EXPECT_EQ(check->Width, 300);
  EXPECT_FALSE(ApplyBool(Load(file), "Editable", false));
  EXPECT_TRUE(file->ReadOnly);
  EXPECT_FALSE(Load(file).Properties()[RowIndex(Load(file), "Editable")].BoolValue);
  TPrp& l = Load(list);
  EXPECT_EQ(ApplyText(l, "Items", "a\r\nb"), "a\r\nb\r\n");
  EXPECT_EQ(ApplyInt(l, "SelectItem", 99), 99);
  EXPECT_EQ(list->ItemIndex, 99);
  ApplyText(Load(label), "Hint", "Who");
  EXPECT_TRUE(label->ShowHint);
}

TEST_F(DataRows, GridColumnsOnlyThroughTheirDialog) {
  auto* grid1 = Add<WebDBGrid>("DBGrid1");
  int row = Show(grid1, "Columns");
  EXPECT_EQ(grid.Cell(row), "[Columns]");
  dialogs.answer = false;
  grid.EditDialog(row);
  ExpectUntouched("cancelled column editor");
  dialogs.answer = true;
  grid.EditDialog(row);
  EXPECT_TRUE(page.Modified());
  EXPECT_EQ(grid.Cell(row), "[Columns]");
  EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"columns", "columns"}));
  EXPECT_EQ(ApplyInt(Load(grid1), "BorderSize", -3), -3);
  EXPECT_EQ(ApplyInt(Load(grid1), "BorderDarkColor", 0x808080), 0x808080);
  EXPECT_EQ(grid1->BorderColors.Dark, 0x808080);
  EXPECT_EQ(grid1->BorderColors.Color, clNone);
}

// ---- Database objects ---------------------------------------------------

TEST_F(DataRows, ActiveOpensAndKeepsTheSavedFlag) {
  int row = Show(authors, "Active");
  grid.ChangeCell(row, "True");
  EXPECT_TRUE(authors->Active());
  EXPECT_TRUE(authors->SavedActive);
  EXPECT_EQ(grid.Cell(row), "True");
  grid.ChangeCell(row, "False");
  EXPECT_FALSE(authors->Active());
  EXPECT_FALSE(authors->SavedActive);

  // A table that cannot open stays closed and keeps its saved flag.
  books->SetTableName("missing");
  books->SavedActive = false;
  Reset();
  row = Show(books, "Active");
  grid.ChangeCell(row, "True");
  EXPECT_FALSE(books->Active());
  EXPECT_FALSE(books->SavedActive);
  EXPECT_EQ(grid.Cell(row), "False");
  ASSERT_EQ(host.errors.size(), 1u);
  ExpectUntouched("a table that cannot open");

  int q = Show(titles, "Active");
  grid.ChangeCell(q, "True");
  EXPECT_TRUE(titles->Active());
  EXPECT_TRUE(titles->SavedActive);
  page.ResolveLinks();  // as after a paste: the saved state is applied again
  EXPECT_TRUE(titles->Active());
}

// A query the designer left closed is saved open until the user says otherwise.
TEST_F(DataRows, ActiveRowDecidesForAHeldDataSet) {
  titles->SavedActive = true;
  titles->HeldActive = true;
  int row = Show(titles, "Active");
  EXPECT_EQ(grid.Cell(row), "False");
  grid.ChangeCell(row, "False");
  EXPECT_FALSE(titles->HeldActive);
  EXPECT_FALSE(titles->SavedActive);
  EXPECT_TRUE(page.Modified());

  books->HeldActive = true;
  books->SavedActive = true;
  row = Show(books, "Active");
  grid.ChangeCell(row, "True");
  EXPECT_TRUE(books->Active());
  EXPECT_FALSE(books->HeldActive);
  EXPECT_TRUE(books->SavedActive);
}

TEST_F(DataRows, OpenDataSetsRefuseTableNameAndMaxRecords) {
  authors->Open();
  int name = Show(authors, "TableName");
  grid.ChangeCell(name, "books");
  grid.LeaveCell(name);
  EXPECT_EQ(authors->TableName(), "authors");
  EXPECT_EQ(grid.Cell(name), "authors");
  int max = GridRow("MaxRecords");
  grid.ChangeCell(max, "5");
  grid.LeaveGrid(max);
  EXPECT_EQ(authors->MaxRecords(), 0);
  EXPECT_EQ(grid.Cell(max), "0");
  EXPECT_EQ(host.errors.size(), 2u);
  ExpectUntouched("refused while open");

  titles->Open();
  EXPECT_THROW(ApplyInt(Load(titles), "MaxRecords", 5), DataError);
  titles->Close();
  EXPECT_EQ(ApplyInt(Load(titles), "MaxRecords", 5), 5);
}

TEST_F(DataRows, RefusedMasterLinkLeavesTheRowAtTheObjectsValue) {
  TPrp& b = Load(books);
  EXPECT_EQ(b.Properties()[RowIndex(b, "MasterDataSet")].List, "Authors\r\nTitles\r\n");
  EXPECT_EQ(ApplyText(b, "MasterDataSet", "Authors"), "Authors");
  EXPECT_EQ(books->MasterSource(), authors->OwnDataSource());
  EXPECT_FALSE(books->Active());
  Reset();
  int row = Show(authors, "MasterDataSet");
  grid.ChangeCell(row, "Books");  // would lead back to Authors
  EXPECT_EQ(authors->MasterSource(), nullptr);
  EXPECT_EQ(grid.Row(row).Value, "");
  EXPECT_EQ(grid.Cell(row), "");
  ASSERT_EQ(host.errors.size(), 1u);
  ExpectUntouched("a circular master link");
  EXPECT_THROW(ApplyText(Load(books), "MasterDataSet", "Books"), DataError);  // itself
}

TEST_F(DataRows, FilterSwitchesFilteredAndExcludesMasterFields) {
  TPrp& w = Load(authors);
  EXPECT_EQ(ApplyText(w, "Filter", "id > 1"), "id > 1");
  EXPECT_TRUE(authors->Filtered());
  EXPECT_THROW(ApplyText(w, "MasterFields", "id"), DataError);
  EXPECT_EQ(ApplyText(w, "Filter", ""), "");
  EXPECT_FALSE(authors->Filtered());
  EXPECT_EQ(ApplyText(w, "MasterFields", "id"), "id");
  EXPECT_THROW(ApplyText(w, "Filter", "id > 1"), DataError);
  EXPECT_EQ(authors->Filter(), "");
}

TEST_F(DataRows, NoConnectionsOnThePage) {
  delete conn;
  auto* table = Add<WebTable>("Lonely");
  TPrp& w = Load(table);
  EXPECT_EQ(w.Properties()[RowIndex(w, "Connection")].List, "");
  EXPECT_EQ(w.Properties()[RowIndex(w, "Connection")].Value, "");
  EXPECT_EQ(authors->Connection(), nullptr);  // the link went with the connection
}

TEST_F(DataRows, ConnectionLinkAndTableNames) {
  auto* other = Add<WebDBConnection>("Other");
  TPrp& w = Load(books);
  EXPECT_EQ(w.Properties()[RowIndex(w, "Connection")].List, "Conn\r\nOther\r\n");
  EXPECT_EQ(w.Properties()[RowIndex(w, "Connection")].Value, "Conn");
  EXPECT_EQ(ApplyText(w, "Connection", "Other"), "Other");
  EXPECT_EQ(books->Connection(), other);
  EXPECT_EQ(ApplyText(w, "Connection", "Conn"), "Conn");
  Reset();
  EXPECT_EQ(ApplyText(w, "Connection", "Conn"), "Conn");
  ExpectUntouched("same connection");

  // Dropping down the table names connects the connection, not its saved flag.
  int row = Show(books, "TableName");
  EXPECT_EQ(grid.PickList(row), (std::vector<std::string>{"authors", "books"}));
  EXPECT_TRUE(conn->Connected());
  EXPECT_FALSE(conn->SavedConnected);
  ApplyText(Load(books), "Connection", "Nope");
  EXPECT_EQ(books->Connection(), nullptr);
  EXPECT_TRUE(grid.ShowObject(books));
  EXPECT_TRUE(grid.PickList(row).empty());
}

TEST_F(DataRows, ConnectedConnectsAndNeverShowsTheConnectionString) {
  int row = Show(conn, "Connected");
  grid.ChangeCell(row, "True");
  EXPECT_TRUE(conn->Connected());
  EXPECT_TRUE(conn->SavedConnected);
  grid.ChangeCell(row, "False");
  EXPECT_FALSE(conn->SavedConnected);

  conn->SetConnectionString("Provider=SQLite;Data Source=" + (dir / "none.db").string() + ";Password=Secret1");
  Reset();
  grid.ShowObject(conn);
  grid.ChangeCell(row, "True");
  EXPECT_FALSE(conn->Connected());
  EXPECT_FALSE(conn->SavedConnected);
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0].find("Secret1"), std::string::npos) << host.errors[0];
  ExpectUntouched("a connection that cannot connect");
}

TEST_F(DataRows, ConnectionStringEditor) {
  int row = Show(conn, "ConnectionString");
  EXPECT_EQ(grid.Cell(row), "Provider=SQLite;Data Source=" + db);
  dialogs.answer = false;
  grid.EditDialog(row);
  ExpectUntouched("cancelled editor");
  EXPECT_EQ(grid.Cell(row), "Provider=SQLite;Data Source=" + db);

  conn->Open();
  dialogs.answer = true;
  dialogs.newConnectionString = "Provider=SQLite;Data Source=" + (dir / "other.db").string();
  grid.EditDialog(row);
  EXPECT_EQ(grid.Cell(row), dialogs.newConnectionString);
  EXPECT_EQ(conn->ConnectionString(), dialogs.newConnectionString);
  EXPECT_FALSE(conn->Connected());
  EXPECT_TRUE(page.Modified());
  EXPECT_EQ(host.repaints, 1);
}

TEST_F(DataRows, QueryDialogsKeepTheirCells) {
  int sql = Show(titles, "SQL");
  int fields = GridRow("Fields");
  dialogs.answer = true;
  grid.EditDialog(sql);
  grid.EditDialog(fields);
  EXPECT_EQ(grid.Cell(sql), "[SQL]");
  EXPECT_EQ(grid.Cell(fields), "[Fields]");
  EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"sql", "fields"}));
  EXPECT_EQ(host.repaints, 2);
}

TEST_F(DataRows, FieldNamesAreDescribedNeverRun) {
  auto* purge = Add<WebQuery>("Purge");
  purge->SetConnection(conn);
  purge->SetSQLText("DELETE FROM books");
  GetDataSetFieldNames(&page, "Purge");
  EXPECT_EQ(Count("books"), 2);
  EXPECT_EQ(GetDataSetFieldNames(&page, "Titles"), "title\r\n");
  EXPECT_FALSE(titles->Active());
  books->AddField(1, "title");
  EXPECT_EQ(GetDataSetFieldNames(&page, "Books"), "title\r\n");  // persistent fields first
  purge->SetSQLText("SELECT nonsense FROM nowhere");
  EXPECT_EQ(GetDataSetFieldNames(&page, "Purge"), "");

  auto* button = Add<WebButton>("Login1");
  button->LoginQuery = "Titles";
  int row = Show(button, "LoginIdField");
  EXPECT_EQ(grid.PickList(row), std::vector<std::string>{"title"});
  for (const char* none : {"", "Nope", "Conn"}) {
    button->LoginQuery = none;
    ASSERT_TRUE(grid.ShowObject(button));
    EXPECT_TRUE(grid.PickList(row).empty()) << none;
  }
}

TEST_F(DataRows, IconPositionAndNames) {
  TPrp& w = Load(conn);
  EXPECT_EQ(ApplyInt(w, "Left", -40), -40);
  EXPECT_EQ(ApplyInt(w, "Top", INT32_MIN), INT32_MIN);
  EXPECT_EQ(conn->Left, -40);
  EXPECT_EQ(ApplyInt(Load(titles), "Left", 7), 7);
  EXPECT_EQ(titles->Left, 7);
  Reset();
  EXPECT_EQ(ApplyText(Load(authors), "Name", "   "), "Authors");
  ExpectUntouched("a blank name");
  EXPECT_EQ(ApplyInt(Load(conn), "ConnectionTimeout", 3), 3);
  EXPECT_EQ(conn->ConnectionTimeout(), 3);
}

TEST_F(DataRows, AFreedObjectLeavesItsWrapperNothingToWrite) {
  auto* edit = Add<WebDBEdit>("DBEdit1");
  ASSERT_TRUE(grid.ShowObject(edit));
  delete edit;
  grid.ChangeCell(GridRow("DataSet"), "Books");
  grid.ChangeCell(GridRow("Visible"), "False");
  EXPECT_TRUE(host.errors.empty());
  ExpectUntouched("a freed object");
}

}  // namespace
