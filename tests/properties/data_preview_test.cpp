// The preview's rows: read a page at a time, a statement without rows refused
// before it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "data/data_error.h"
#include "data/field.h"
#include "data/field_types.h"
#include "editor_db_fixture.h"
#include "model/properties/editors/data_preview.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

class PreviewDb : public EditorDb {};

TEST_P(PreviewDb, AStatementWithoutRowsIsRefusedBeforeItRuns) {
  auto* q = Add<WebQuery>("Purge");
  for (const char* sql : {"DELETE FROM books", "UPDATE books SET title = 'x'"}) {
    q->SetSQLText(sql);
    EXPECT_THROW(PreviewRows rows(*q), DataError) << sql;
  }
  EXPECT_EQ(Count("books"), 3);
  EXPECT_EQ(Exec("UPDATE books SET title = title WHERE title = 'x'"), 0);
}

TEST_P(PreviewDb, RowsOfATableAndOfAQueryWithParameters) {
  auto* t = Add<WebTable>("Books");
  t->SetTableName("BOOKS");
  PreviewRows rows(*t);
  EXPECT_EQ(rows.RowCount(), 3);
  ASSERT_EQ(rows.ColumnCount(), 4);
  EXPECT_EQ(rows.ColumnName(1), "title");
  EXPECT_EQ(rows.Text(2, 1), "Gamma");
  EXPECT_EQ(rows.Text(3, 1), "");
  EXPECT_FALSE(t->Active());

  auto* q = Add<WebQuery>("Cheap");
  q->SetSQLText("SELECT title FROM books WHERE price < :limit AND title <> ':no' ORDER BY title; -- cheap ones\r\n");
  q->Parameters().FindParam("limit")->SetValue(Variant(int64_t{15}));
  PreviewRows cheap(*q);
  EXPECT_EQ(cheap.RowCount(), 2);
  EXPECT_EQ(cheap.Text(0, 0), "Alpha");
  EXPECT_EQ(cheap.Text(1, 0), "Gamma");
}

TEST_P(PreviewDb, AWriteThatReturnsRowsIsRefusedToo) {
  auto* q = Add<WebQuery>("Purge");
  for (const char* sql : {"DELETE FROM books RETURNING id", "WITH d AS (DELETE FROM books RETURNING id) SELECT id FROM d",
                          "UPDATE books SET title = 'x' RETURNING title"}) {
    q->SetSQLText(sql);
    EXPECT_THROW(PreviewRows rows(*q), DataError) << sql;
  }
  EXPECT_EQ(Count("books"), 3);
  EXPECT_EQ(Exec("UPDATE books SET title = title WHERE title = 'x'"), 0);
}

// The preview holds what the data set holds once opened: checked against the
// data set opened after the preview, which leaves it closed.
void ExpectPreviewAsOpened(DataSet& ds, size_t rows, size_t columns) {
  PreviewRows preview(ds);
  EXPECT_FALSE(ds.Active());
  ds.Open();
  EXPECT_EQ(preview.RowCount(), ds.RecordCount());
  EXPECT_EQ(preview.RowCount(), static_cast<int64_t>(rows));
  ASSERT_EQ(preview.ColumnCount(), ds.Fields().Count());
  EXPECT_EQ(preview.ColumnCount(), static_cast<int>(columns));
  for (int c = 0; c < preview.ColumnCount(); ++c) EXPECT_EQ(preview.ColumnName(c), ds.Fields().Items(c)->FieldName());
  ds.First();
  for (int64_t r = 0; r < preview.RowCount(); ++r, ds.Next())
    for (int c = 0; c < preview.ColumnCount(); ++c)
      EXPECT_EQ(preview.Text(r, c), ds.Fields().Items(c)->AsString()) << "row " << r << ", column " << c;
}

TEST_P(PreviewDb, ShowsWhatTheOpenedDataSetHolds) {
  const auto kString = static_cast<uint8_t>(FieldType::String);
  const auto kInteger = static_cast<uint8_t>(FieldType::Integer);
  {
    SCOPED_TRACE("a filter and one persistent field");
    auto* t = Add<WebTable>("Dear");
    t->SetTableName("books");
    t->SetFilter("price > 15");
    t->SetFiltered(true);
    t->AddField(kString, "title");
    ExpectPreviewAsOpened(*t, 1, 1);
  }
  {
    SCOPED_TRACE("an order and a record limit");
    auto* t = Add<WebTable>("Cheapest");
    t->SetTableName("books");
    t->SetIndexFieldNames("price");
    t->SetMaxRecords(2);
    ExpectPreviewAsOpened(*t, 2, 4);
  }
  {
    SCOPED_TRACE("a query's record limit");
    auto* q = Add<WebQuery>("First");
    q->SetSQLText("SELECT title, price FROM books ORDER BY id");
    q->SetMaxRecords(1);
    ExpectPreviewAsOpened(*q, 1, 2);
  }
  auto* books = Add<WebTable>("Books");
  books->SetTableName("books");
  books->Open();
  books->Last();  // Gamma, id 3
  {
    SCOPED_TRACE("a master link and a lookup field");
    auto* loans = Add<WebTable>("Loans");
    loans->SetTableName("loans");
    loans->SetIndexFieldNames("book_id");
    loans->SetMasterFields("id");
    loans->SetMasterSource(books->OwnDataSource());
    loans->AddField(kInteger, "book_id");
    Field* name = loans->AddField(kString, "book_title");
    name->SetFieldKind(FieldKind::Lookup);
    name->SetKeyFields("book_id");
    name->SetLookupDataSet(books);
    name->SetLookupKeyFields("id");
    name->SetLookupResultField("title");
    PreviewRows preview(*loans);
    ASSERT_EQ(preview.RowCount(), 1);
    ASSERT_EQ(preview.ColumnCount(), 2);
    EXPECT_EQ(preview.Text(0, 0), "3");
    EXPECT_EQ(preview.Text(0, 1), "Gamma");
    ExpectPreviewAsOpened(*loans, 1, 2);
  }
}

// What a statement from elsewhere does to its session (turning the
// read-only flag or the timeout back, holding a lock) reaches neither the
// next design-time read nor a later user of the pooled connection: Data
// Preview and a page loaded in the designer alike.
class DesignTimeReadsDb : public EditorDb {
 protected:
  void SetUp() override {
    EditorDb::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Exec("CREATE OR REPLACE FUNCTION wipe() RETURNS integer LANGUAGE plpgsql AS "
         "$$BEGIN DELETE FROM loans; RETURN 1; END$$");
    Exec("DROP SEQUENCE IF EXISTS books_id_seq");
    Exec("CREATE SEQUENCE books_id_seq START 40");
    Exec("SELECT nextval('books_id_seq')");
  }
  int64_t SequenceValue() {
    DbQuery q;
    q.SetConnection(conn);
    q.SetSQLText("SELECT last_value AS n FROM books_id_seq");
    q.Open();
    return std::stoll(q.Fields().Items(0)->AsString());
  }
  // The session of the next user of the pooled connection.
  std::string Setting(const std::string& name) {
    DbQuery q;
    q.SetConnection(conn);
    q.SetSQLText("SELECT current_setting('" + name + "') AS s");
    q.Open();
    return q.Fields().Items(0)->AsString();
  }
  // Statements that turn the session's guards off, each followed by reads
  // that a guard must stop.
  static const std::vector<std::string>& Reads() {
    static const std::vector<std::string> reads = {
        "SELECT set_config('default_transaction_read_only', 'off', false) AS s",
        "SELECT wipe() AS n",
        "SELECT set_config('transaction_read_only', 'off', false) AS s",
        "SELECT wipe() AS n",
        "SELECT setval('books_id_seq', 1) AS n",
        "SELECT pg_advisory_lock(4242) AS l",
        "SELECT set_config('statement_timeout', '0', false) AS s",
        "SELECT pg_sleep(100) AS s",
    };
    return reads;
  }
  void ExpectNothingChanged() {
    EXPECT_EQ(Count("loans"), 2);
    EXPECT_EQ(SequenceValue(), 40);
    EXPECT_EQ(Setting("default_transaction_read_only"), "off");
    EXPECT_EQ(Setting("statement_timeout"), "30s");
    // No lock outlives the read that took it.
    DbConnection other;
    other.SetConnectionString(conn->ConnectionString());
    DbQuery lock;
    lock.SetConnection(&other);
    lock.SetSQLText("SELECT pg_try_advisory_lock(4242) AS got");
    lock.Open();
    EXPECT_EQ(lock.Fields().Items(0)->AsString(), "True");
  }
};

TEST_P(DesignTimeReadsDb, DataPreviewKeepsItsGuardsWhateverAnEarlierReadDid) {
  auto* q = Add<WebQuery>("Sneaky");
  q->SetCommandTimeout(0);
  for (const std::string& sql : Reads()) {
    q->SetSQLText(sql);
    const auto began = std::chrono::steady_clock::now();
    try {
      PreviewRows rows(*q);
      rows.Text(0, 0);
    } catch (const DataError&) {
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10)) << sql;  // 100 s unguarded
  }
  ExpectNothingChanged();
}

TEST_P(DesignTimeReadsDb, APageOpenedInTheDesignerKeepsItsGuardsWhateverAnEarlierReadDid) {
  int n = 0;
  for (const std::string& sql : Reads()) {
    auto* q = Add<WebQuery>("Query" + std::to_string(++n));
    q->SetSQLText(sql);
    q->SetCommandTimeout(0);
    q->HeldActive = true;
  }
  std::optional<std::string> bytes = page.PageFileBytes();
  ASSERT_TRUE(bytes);
  const auto began = std::chrono::steady_clock::now();
  {
    TMainWebForm designed;
    try {
      designed.LoadPageBytes(*bytes);
    } catch (const DataError&) {
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(15));  // 100 s unguarded
  ExpectNothingChanged();
}

INSTANTIATE_TEST_SUITE_P(Providers, DesignTimeReadsDb, ::testing::Values("PostgreSQL"), ProviderName);

INSTANTIATE_TEST_SUITE_P(Providers, PreviewDb, ::testing::Values("SQLite", "PostgreSQL"), ProviderName);

TEST(PreviewPages, ScrollingThroughManyRowsKeepsOnlyAFewPages) {
  char tmpl[] = "/tmp/mardelle-preview-XXXXXX";
  int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  close(fd);
  std::string file = tmpl;
  TMainWebForm page;
  auto* conn = new WebDBConnection(&page);
  conn->SetConnectionString("Provider=SQLite;Data Source=" + file);
  DbQuery make;
  make.SetConnection(conn);
  make.SetSQLText("CREATE TABLE n AS WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 20000) "
                  "SELECT i FROM c");
  make.ExecSQL();
  auto* t = new WebTable(&page);
  t->SetConnection(conn);
  t->SetTableName("n");
  PreviewRows rows(*t);
  ASSERT_EQ(rows.RowCount(), 20000);
  for (int64_t r = 0; r < rows.RowCount(); r += 37) ASSERT_EQ(rows.Text(r, 0), std::to_string(r + 1));
  EXPECT_EQ(rows.Text(19999, 0), "20000");
  EXPECT_LE(rows.PagesKept(), PreviewRows::kKeptPages);
  EXPECT_EQ(rows.PagesRead(), 20000 / PreviewRows::kPageRows);
  // Going back reads the page again rather than having kept everything.
  EXPECT_EQ(rows.Text(0, 0), "1");
  EXPECT_EQ(rows.PagesRead(), 20000 / PreviewRows::kPageRows + 1);
  std::remove(file.c_str());
}

}  // namespace
