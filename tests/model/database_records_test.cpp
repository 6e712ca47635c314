// Records of the connection, tables and queries, and the page's links
// between its objects once it is loaded.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/data_error.h"
#include "model/field_type_names.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/text_input_objects.h"
#include "record_fixture.h"
#include "test_box.h"
#include "test_folder.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

TEST(DatabaseRecords, LayoutsFollowTheRecordTables) {
  struct Case {
    const char* cls;
    std::vector<std::string> items;
  } cases[] = {
      {"WebDBConnection", {"Left", "Top", "Attributes", "CommandTimeout", "Connected", "ConnectionString",
                           "ConnectionTimeout", "ConnectOptions", "CursorLocation", "DefaultDatabase",
                           "IsolationLevel", "KeepConnection", "LoginPrompt", "Mode", "Name", "Provider", "Tag"}},
      {"WebTable", {"Left", "Top", "Active", "AutoCalcFields", "CacheSize", "CommandTimeout", "Connection",
                    "ConnectionString", "CursorLocation", "CursorType", "EnableBCD", "ExecuteOptions", "Filter",
                    "Filtered", "IndexFieldNames", "IndexName", "LockType", "MarshalOptions", "MasterFields",
                    "MasterSource", "MaxRecords", "Name", "ReadOnly", "TableDirect", "TableName", "Tag", "fields"}},
      {"WebQuery", {"Left", "Top", "Active", "AutoCalcFields", "CacheSize", "CommandTimeout", "Connection",
                    "ConnectionString", "CursorLocation", "CursorType", "DataSource", "EnableBCD", "ExecuteOptions",
                    "Filter", "Filtered", "LockType", "MarshalOptions", "MaxRecords", "Name", "ParamCheck",
                    "Prepared", "SQL", "Tag", "parameters", "fields"}},
  };
  for (const auto& c : cases) {
    const RecordLayout* layout = FindRecordLayout(c.cls);
    ASSERT_NE(layout, nullptr) << c.cls;
    EXPECT_EQ(layout->ItemNames(), c.items) << c.cls;
  }
}

TEST(DatabaseRecords, FieldTypeNames) {
  EXPECT_EQ(FieldTypeFromName("String"), 1);
  EXPECT_EQ(FieldTypeFromName("string"), 0);
  EXPECT_EQ(FieldTypeFromName("Unknown"), 0);
  EXPECT_EQ(FieldTypeToName(37), "FMTBcd");
  EXPECT_EQ(FieldTypeToName(38), "");
  TMainWebForm page;
  auto* table = new WebTable(&page);
  EXPECT_EQ(CreateFieldOfType(table, 30)->DataType(), 30);  // OraBlob and OraClob make blob fields
  EXPECT_EQ(CreateFieldOfType(table, 23), nullptr);
  EXPECT_THROW(table->AddField(23, "Code"), DataError);
  EXPECT_EQ(table->Fields().Count(), 0);
  Field* f = table->AddField(1, "Title");
  EXPECT_EQ(f->FieldKind(), FieldKind::Data);
  EXPECT_EQ(table->Fields().Items(0), f);
}

// A small SQLite database and a page over it.
class LivePage : public ::testing::Test {
 protected:
  TestFolder dir{"mard-db"};
  std::string db;
  TIWApplication session{"s", "127.0.0.1"};

  void SetUp() override {
    db = (dir / "shop.db").string();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h,
                           "CREATE TABLE authors(id INTEGER PRIMARY KEY, name TEXT);"
                           "INSERT INTO authors VALUES(1,'Ann'),(2,'Bob');"
                           "CREATE TABLE books(id INTEGER PRIMARY KEY, author INTEGER, title TEXT);"
                           "INSERT INTO books VALUES(10,1,'Alpha'),(11,2,'Beta'),(12,1,'Gamma');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
  }

  std::string Save(const TMainWebForm& page) {
    std::optional<std::string> bytes = page.PageFileBytes();
    EXPECT_TRUE(bytes);
    return bytes.value_or("");
  }

  // A connection, a table of authors, a query of books with a parameter and
  // persistent fields (one a lookup into the authors), and a grid on the query.
  void Build(TMainWebForm& page) {
    auto* conn = new WebDBConnection(&page);
    conn->SetName("Conn");
    conn->SetConnectionString("Provider=SQLite;Data Source=" + db);
    conn->Left = 12;
    auto* authors = new WebTable(&page);
    authors->SetName("Authors");
    authors->SetConnection(conn);
    authors->SetTableName("authors");
    authors->SavedActive = true;
    auto* books = new WebQuery(&page);
    books->SetName("Books");
    books->SetConnection(conn);
    books->SetSQL({"SELECT id, author, title FROM books", "ORDER BY id", "", ""});
    auto* cheap = new WebQuery(&page);
    cheap->SetName("Cheap");
    cheap->SetConnection(conn);
    cheap->SetSQL({"SELECT * FROM books WHERE id >= :minid"});
    cheap->Parameters().ParamByName("minid")->SetDataType(3);
    cheap->Parameters().ParamByName("minid")->SetAttributes(paramattr::Nullable);
    cheap->Parameters().ParamByName("minid")->SetPrecision(10);
    cheap->Parameters().ParamByName("minid")->SetValue(Variant(int64_t{11}));
    books->AddField(3, "id");
    books->AddField(3, "author");
    books->AddField(1, "title")->SetDisplayLabel("Title");
    Field* who = books->AddField(1, "who");
    who->SetFieldKind(FieldKind::Lookup);
    who->SetLookupDataSet(authors);
    who->SetKeyFields("author");
    who->SetLookupKeyFields("id");
    who->SetLookupResultField("name");
    authors->Open();
    books->Open();
    auto* grid = new WebDBGrid(&page);
    grid->SetParent(&page);
    grid->SetName("Grid");
    grid->DataSource.Set(books->OwnDataSource());
  }
};

TEST_F(LivePage, SavedPageLoadsWithLiveLinksAndOpenDataSets) {
  TMainWebForm source;
  Build(source);
  std::string bytes = Save(source);

  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(bytes));
  EXPECT_TRUE(session.TakeMessages().empty());
  auto* conn = page.FindConnection("Conn");
  auto* authors = dynamic_cast<WebTable*>(page.FindComponentExact("Authors"));
  auto* books = dynamic_cast<WebQuery*>(page.FindComponentExact("Books"));
  auto* grid = dynamic_cast<WebDBGrid*>(page.FindComponentExact("Grid"));
  ASSERT_TRUE(conn && authors && books && grid);
  EXPECT_EQ(conn->Left, 12);
  EXPECT_EQ(authors->Connection(), conn);
  EXPECT_EQ(grid->DataSource.Get(), books->OwnDataSource());
  EXPECT_EQ(grid->DataSourceName, "");
  EXPECT_EQ(books->Fields().Items(3)->LookupDataSet(), authors);
  EXPECT_EQ(books->Fields().Items(3)->Origin(), "");
  // Parameters come back as stored, without values and attributes.
  auto* cheap = dynamic_cast<WebQuery*>(page.FindComponentExact("Cheap"));
  ASSERT_EQ(cheap->Parameters().Count(), 1);
  EXPECT_EQ(cheap->Parameters().Items(0)->DataType(), 3);
  EXPECT_EQ(cheap->Parameters().Items(0)->Precision(), 10);
  EXPECT_EQ(cheap->Parameters().Items(0)->Attributes(), 0);
  EXPECT_TRUE(cheap->Parameters().Items(0)->IsNull());
  EXPECT_FALSE(cheap->Active());  // saved closed
  EXPECT_EQ(books->SQL().size(), 4u);  // the trailing empty lines stay
  EXPECT_EQ(books->LoadedSQL, "SELECT id, author, title FROM books\r\nORDER BY id");
  // Saved open, so open now, with rows.
  EXPECT_TRUE(authors->Active());
  EXPECT_EQ(authors->RecordCount(), 2);
  EXPECT_TRUE(books->Active());
  EXPECT_EQ(books->RecordCount(), 3);
  EXPECT_EQ(books->FieldByName("who")->AsString(), "Ann");
  // And it writes back to the same bytes, but for the parameter attributes,
  // which a page stores and never applies.
  size_t attributesAt = bytes.find(std::string("\x05\0\0\0minid", 9)) - 3;
  ASSERT_EQ(bytes[attributesAt], paramattr::Nullable);
  bytes[attributesAt] = 0;
  EXPECT_EQ(Save(page), bytes);
}

TEST_F(LivePage, LinksOnlyReachObjectsOfTheRightClassAndExactName) {
  TMainWebForm source;
  Build(source);
  auto* byConnection = new WebDBEdit(&source);
  byConnection->SetParent(&source);
  byConnection->SetName("E1");
  byConnection->DataSourceName = "Conn";  // a connection is no data set
  auto* byCase = new WebDBEdit(&source);
  byCase->SetParent(&source);
  byCase->SetName("E2");
  byCase->DataSourceName = "books";  // letter case counts here
  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(Save(source)));
  for (const char* name : {"E1", "E2"}) {
    auto* e = dynamic_cast<WebDBEdit*>(page.FindComponentExact(name));
    EXPECT_FALSE(e->DataSource) << name;
    EXPECT_EQ(e->DataSourceName, "") << name;
  }
  EXPECT_EQ(page.DataSourceOf("Conn"), nullptr);
  EXPECT_EQ(page.FindConnection("Authors"), nullptr);
  EXPECT_EQ(page.ConnectionNames(), "Conn\r\n");
  EXPECT_EQ(page.DataSetNames("Books"), "Authors\r\nCheap\r\n");
  EXPECT_EQ(page.DataSetNames(""), "Authors\r\nBooks\r\nCheap\r\n");
  EXPECT_EQ(page.GetTableNames("Conn"), "authors\r\nbooks\r\n");
  EXPECT_EQ(page.GetTableNames("NoSuch"), "");
}

TEST_F(LivePage, ACircularMasterIsRefusedForThatLinkOnly) {
  TMainWebForm source;
  Build(source);
  auto* a = new WebTable(&source);
  a->SetName("A");
  auto* b = new WebTable(&source);
  b->SetName("B");
  a->MasterName = "B";
  b->MasterName = "A";
  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(Save(source)));
  auto* ra = dynamic_cast<WebTable*>(page.FindComponentExact("A"));
  auto* rb = dynamic_cast<WebTable*>(page.FindComponentExact("B"));
  EXPECT_EQ(ra->MasterSource(), rb->OwnDataSource());
  EXPECT_EQ(rb->MasterSource(), nullptr);
  EXPECT_EQ(session.TakeMessages().size(), 1u);  // the refusal is told
  EXPECT_TRUE(dynamic_cast<WebQuery*>(page.FindComponentExact("Books"))->Active());
}

TEST_F(LivePage, ADataSetThatCannotOpenLeavesTheOthersOpenAndTheTabOrderApplied) {
  TMainWebForm source;
  Build(source);
  // A table saved open whose table has gone since.
  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  sqlite3_exec(h, "CREATE TABLE gone(id INTEGER PRIMARY KEY)", nullptr, nullptr, nullptr);
  auto* broken = new WebTable(&source);
  broken->SetName("Broken");
  broken->SetConnectionString("Provider=SQLite;Data Source=" + db);
  broken->SetTableName("gone");
  broken->Open();
  broken->SetComponentIndex(0);  // tried first
  sqlite3_exec(h, "DROP TABLE gone", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  auto* first = new WebEdit(&source);
  first->SetParent(&source);
  auto* second = new WebEdit(&source);
  second->SetParent(&source);
  second->SetTabOrder(0);
  std::string bytes = Save(source);
  TMainWebForm page(&session);
  EXPECT_THROW(page.LoadPageBytes(bytes), DataError);
  EXPECT_TRUE(dynamic_cast<WebTable*>(page.FindComponentExact("Authors"))->Active());
  EXPECT_TRUE(dynamic_cast<WebQuery*>(page.FindComponentExact("Books"))->Active());
  ASSERT_EQ(page.TabList().size(), 2u);
  EXPECT_EQ(page.TabList()[0]->ComponentIndex(), page.ComponentCount() - 1);  // the second edit comes first
}

TEST_F(LivePage, BadDatabaseRecordsAreOneReport) {
  TMainWebForm source;
  auto* t = new WebTable(&source);
  t->SetName("T");
  t->AddField(1, "name");
  std::string good = Save(source);
  // The field's type byte follows the table's Tag and its field count of 1.
  PageWriter tail;
  FindPageRecordClass(39)->write(tail, *t);
  const std::string& record = tail.Bytes();
  size_t recordAt = good.size() - record.size();
  // Tag, field count (1), then the type byte.
  size_t countAt = record.rfind(std::string("\x01\x00\x00\x00\x01", 5));
  ASSERT_NE(countAt, std::string::npos);
  size_t typeAt = recordAt + countAt + 4;
  ASSERT_EQ(good[typeAt], 1);
  struct Case {
    const char* what;
    uint8_t type;
  } cases[] = {{"FixedChar has no field", 23}, {"Unknown", 0}, {"past the last type", 38}};
  for (const auto& c : cases) {
    std::string bad = good;
    bad[typeAt] = static_cast<char>(c.type);
    TMainWebForm page(&session);
    EXPECT_FALSE(page.LoadPageBytes(bad)) << c.what;
    EXPECT_EQ(session.TakeMessages(), std::vector<std::string>{"Data IO Error"}) << c.what;
  }
}

}  // namespace
