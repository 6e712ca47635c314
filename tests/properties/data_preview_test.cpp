// The preview's rows: read a page at a time, a statement without rows refused
// before it runs.
#include <gtest/gtest.h>

#include "data/data_error.h"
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
