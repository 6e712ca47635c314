// Data sets saved open, read from a page in the designer: only plain reads
// open, bounded in rows and time, and the page saves as it was read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

#include "data/data_error.h"
#include "model/design_time_reads.h"
#include "model/objects/database_objects.h"
#include "test_box.h"
#include "test_folder.h"
#include "web/application.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

// Counting up to 1e9 takes the database far longer than the designer waits.
const char* kLongCount = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x < 1000000000) "
                         "SELECT count(*) FROM n";
const char* kFiveThousand = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x < 5000) "
                            "SELECT x, randomblob(1000) FROM n";

class DesignTimeReadsTest : public ::testing::Test {
 protected:
  TestFolder dir{"mard-dtr"};
  std::string db;

  void SetUp() override {
    db = (dir / "shop.db").string();
    std::string sql = "CREATE TABLE books(id INTEGER PRIMARY KEY, title TEXT);";
    for (int i = 1; i <= 23; ++i) sql += "INSERT INTO books(title) VALUES('t" + std::to_string(i) + "');";
    Exec(sql);
  }

  void Exec(const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
  }

  int Books() {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT count(*) FROM books", -1, &st, nullptr);
    int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n;
  }

  // A page holding one query per statement, each saved open with no timeout.
  std::string PageWith(const std::vector<std::string>& statements, bool withTable = false) {
    TMainWebForm page;
    auto* conn = new WebDBConnection(&page);
    conn->SetName("Conn");
    conn->SetConnectionString("Provider=SQLite;Data Source=" + db);
    if (withTable) {
      auto* t = new WebTable(&page);
      t->SetName("Books");
      t->SetConnection(conn);
      t->SetTableName("books");
      t->HeldActive = true;
    }
    for (size_t i = 0; i < statements.size(); ++i) {
      auto* q = new WebQuery(&page);
      q->SetName("Query" + std::to_string(i + 1));
      q->SetConnection(conn);
      q->SetSQL({statements[i]});
      q->SetCommandTimeout(0);
      q->HeldActive = true;  // saved open without running it here
    }
    std::optional<std::string> bytes = page.PageFileBytes();
    EXPECT_TRUE(bytes);
    return bytes.value_or("");
  }

  static WebQuery* Query(const TMainWebForm& page, int n) {
    return dynamic_cast<WebQuery*>(page.FindComponentExact("Query" + std::to_string(n)));
  }

  // Loads the bytes as the designer does; the error a load reports, or "".
  static std::string Load(TMainWebForm& page, const std::string& bytes) {
    try {
      EXPECT_TRUE(page.LoadPageBytes(bytes));
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(DesignTimeReadsTest, StatementsThatChangeDataAreNeverRun) {
  const char* cases[] = {
      "DELETE FROM books RETURNING id",
      "UPDATE books SET title = 'x' RETURNING id",
      "INSERT INTO books(title) VALUES('new') RETURNING id",
      "DELETE FROM books RETURNING id;  -- closing remark",
      "SELECT id FROM books; DELETE FROM books",
  };
  for (const char* sql : cases) {
    std::string bytes = PageWith({sql});
    TMainWebForm page;
    std::string error = Load(page, bytes);
    EXPECT_EQ(Books(), 23) << sql;
    EXPECT_EQ(error, "\"Query1\" is left closed: its statement is not a plain read.") << sql;
    ASSERT_NE(Query(page, 1), nullptr);
    EXPECT_FALSE(Query(page, 1)->Active()) << sql;
    // Looking at the page changes nothing in it.
    EXPECT_EQ(page.PageFileBytes().value_or(""), bytes) << sql;
  }
}

TEST_F(DesignTimeReadsTest, PlainReadsOpenWithinTheRowCap) {
  std::string bytes = PageWith({"SELECT * FROM books;", kFiveThousand}, true);
  TMainWebForm page;
  EXPECT_EQ(Load(page, bytes), "");
  auto* table = dynamic_cast<WebTable*>(page.FindComponentExact("Books"));
  ASSERT_TRUE(table && table->Active());
  EXPECT_EQ(table->RecordCount(), 23);
  ASSERT_TRUE(Query(page, 1) && Query(page, 2));
  ASSERT_TRUE(Query(page, 1)->Active());
  EXPECT_EQ(Query(page, 1)->RecordCount(), 23);
  ASSERT_TRUE(Query(page, 2)->Active());
  EXPECT_EQ(Query(page, 2)->RecordCount(), kDesignTimeRows);
  EXPECT_EQ(Query(page, 2)->MaxRecords(), 0);  // the page's own value is untouched
}

TEST_F(DesignTimeReadsTest, ReadsThatHoldTooManyBytesAreLeftClosed) {
  const char* cases[] = {
      // 100 rows of 1 MB each
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x < 100) SELECT x, randomblob(1000000) FROM n",
      // one value of 1 GB, refused while it is made
      "SELECT zeroblob(1000000000)",
      "SELECT length(x) FROM (SELECT randomblob(1000000000) AS x)",
  };
  for (const char* sql : cases) {
    std::string bytes = PageWith({sql, "SELECT * FROM books"});
    TMainWebForm page;
    EXPECT_EQ(Load(page, bytes), "\"Query1\" is left closed: reading it takes more than 64 MB.") << sql;
    ASSERT_TRUE(Query(page, 1) && Query(page, 2));
    EXPECT_FALSE(Query(page, 1)->Active()) << sql;
    EXPECT_TRUE(Query(page, 1)->HeldActive) << sql;
    // The cap is each read's own: the next data set opens.
    EXPECT_TRUE(Query(page, 2)->Active()) << sql;
  }
}

// The cap is 64 MB: a read that holds less (here 40 MB in rows of 1 MB, or
// one value of 40 MB) opens.
TEST_F(DesignTimeReadsTest, ReadsThatHoldLessThanTheCapOpen) {
  const char* cases[] = {
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x < 40) SELECT x, randomblob(1000000) FROM n",
      "SELECT zeroblob(40000000) AS v",
  };
  for (const char* sql : cases) {
    std::string bytes = PageWith({sql});
    TMainWebForm page;
    EXPECT_EQ(Load(page, bytes), "") << sql;
    ASSERT_TRUE(Query(page, 1)) << sql;
    EXPECT_TRUE(Query(page, 1)->Active()) << sql;
  }
}

// A failed read leaves the page's connection closed when it was, and its
// pooled connection as the next user expects it: writable, without the caps.
TEST_F(DesignTimeReadsTest, AFailedReadLeavesTheConnectionAsItWas) {
  std::string bytes = PageWith({"SELECT zeroblob(100000000)"});
  TMainWebForm page;
  EXPECT_EQ(Load(page, bytes), "\"Query1\" is left closed: reading it takes more than 64 MB.");
  auto* conn = dynamic_cast<WebDBConnection*>(page.FindComponentExact("Conn"));
  ASSERT_TRUE(conn);
  EXPECT_FALSE(conn->Connected());
  WebQuery write(nullptr);
  write.SetConnection(conn);
  write.SetSQL({"UPDATE books SET title = 'kept' WHERE id = 1"});
  EXPECT_EQ(write.ExecSQL(), 1);
  WebQuery large(nullptr);
  large.SetConnection(conn);
  large.SetSQL({"SELECT zeroblob(100000000) AS v"});
  large.Open();
  EXPECT_EQ(large.RecordCount(), 1);
}

// A statement's own work is bounded, not only the rows it returns: a sort of
// large rows and a materialised result stop at the time cap, and the memory
// SQLite takes stays of the order of the byte cap.
TEST_F(DesignTimeReadsTest, SortsAndTemporaryResultsKeepToTheCaps) {
  const char* cases[] = {
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x < 40) "
      "SELECT x, zeroblob(60000000) AS v FROM n ORDER BY random()",
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x < 40), "
      "b AS MATERIALIZED (SELECT x, randomblob(60000000) AS v FROM n) SELECT count(*) FROM b b1, b b2",
  };
  for (const char* sql : cases) {
    std::string bytes = PageWith({sql});
    TMainWebForm page;
    sqlite3_memory_highwater(1);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(Load(page, bytes), "\"Query1\" is left closed: reading it took longer than 2 seconds.") << sql;
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(8)) << sql;  // about 12 s uncapped
    EXPECT_LT(sqlite3_memory_highwater(0), 4 * kDesignTimeMegabytes * 1024 * 1024) << sql;
  }
}

TEST_F(DesignTimeReadsTest, ServedPagesOpenAsSaved) {
  std::string bytes = PageWith({kFiveThousand, "DELETE FROM books RETURNING id"});
  TIWApplication session("s", "127.0.0.1");
  TMainWebForm page(&session);
  EXPECT_EQ(Load(page, bytes), "");
  ASSERT_TRUE(Query(page, 1) && Query(page, 2));
  EXPECT_EQ(Query(page, 1)->RecordCount(), 5000);
  EXPECT_TRUE(Query(page, 2)->Active());
  EXPECT_EQ(Books(), 0);
}

TEST_F(DesignTimeReadsTest, ReadsThatTakeTooLongAreLeftClosed) {
  std::string bytes = PageWith({kLongCount, kLongCount, "SELECT * FROM books"});
  TMainWebForm page;
  std::string error = Load(page, bytes);
  EXPECT_EQ(error, "\"Query1\" is left closed: reading it took longer than 2 seconds.");
  ASSERT_TRUE(Query(page, 1) && Query(page, 2) && Query(page, 3));
  EXPECT_FALSE(Query(page, 1)->Active());
  // The first used up the time for the page's data sets.
  EXPECT_FALSE(Query(page, 2)->Active());
  EXPECT_FALSE(Query(page, 3)->Active());
  EXPECT_TRUE(Query(page, 2)->HeldActive && Query(page, 3)->HeldActive);
  EXPECT_EQ(page.PageFileBytes().value_or(""), bytes);
}

}  // namespace
