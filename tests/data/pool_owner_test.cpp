// Which pool a data object borrows from: its program's, named by an owner,
// or, made on its own, one it keeps to itself and closes with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "data/connection.h"
#include "data/connection_string.h"
#include "data/data_error.h"
#include "data/query.h"
#include "open_descriptors.h"
#include "pool_naming_owner.h"
#include "test_folder.h"

namespace mardelle {
namespace {

using test::PoolNamingOwner;
using test::DescriptorsOn;

class PoolOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream{file}; }  // an empty file is an empty database

  test::TestFolder folder{"pool-owner"};
  std::string file = (folder / "pool.db").string();
  std::string connStr = "Provider=SQLite;Data Source=" + file;
  std::string key = ResolveConnectionString(connStr, "").poolKey;
};

TEST_F(PoolOwnerTest, ADataObjectBorrowsFromTheNearestOwnerThatNamesAPool) {
  ConnectionPool program, other;
  struct Case {
    const char* what;
    // Makes the chain under top and returns the data object's owner.
    std::function<Component*(Component& top)> chain;
    ConnectionPool* top;  // what the top owner names
    ConnectionPool* expected;
  } cases[] = {
      {"owned by the program", [](Component& top) { return &top; }, &program, &program},
      {"through a plain owner", [](Component& top) { return new Component(&top); }, &program, &program},
      {"nearest naming none asks further",
       [](Component& top) { return new PoolNamingOwner(nullptr, &top); }, &program, &program},
      {"the nearest that names one wins",
       [&other](Component& top) { return new PoolNamingOwner(&other, &top); }, &program, &other},
  };
  for (const Case& c : cases) {
    PoolNamingOwner top(c.top);
    Component* owner = c.chain(top);
    auto* connection = new DbConnection(owner);
    auto* query = new DbQuery(owner);
    EXPECT_EQ(&connection->Pool(), c.expected) << c.what;
    EXPECT_EQ(&query->Pool(), c.expected) << c.what;
  }
}

// "FILE NAME=" links are read from the data link folder of the pool the
// object borrows from: its program's, whatever another program in the
// process names; an object made on its own has none.
TEST_F(PoolOwnerTest, ADataObjectReadsDataLinksFromTheFolderOfItsPool) {
  for (const char* program : {"one", "two"}) {
    std::filesystem::create_directories(folder / program);
    std::ofstream(folder / program / "link.udl") << "Provider=SQLite;Data Source=" << program << ".db\r\n";
  }
  ConnectionPool one((folder / "one").string()), two((folder / "two").string());
  for (ConnectionPool* pool : {&one, &two}) {
    PoolNamingOwner top(pool);
    auto* connection = new DbConnection(&top);
    auto* query = new DbQuery(new Component(&top));
    connection->SetConnectionString("FILE NAME=link.udl");
    query->SetConnectionString("FILE NAME=link.udl");
    const std::string db = pool == &one ? "one.db" : "two.db";
    EXPECT_EQ(connection->Spec().Get({"data source"}), db);
    EXPECT_EQ(query->Pool().DataLinkFolder(), pool->DataLinkFolder());
  }
  DbConnection alone;
  alone.SetConnectionString("FILE NAME=link.udl");
  EXPECT_THROW(alone.Spec(), DataError);
}

TEST_F(PoolOwnerTest, ADataObjectMadeOnItsOwnKeepsItsConnectionsToItselfAndClosesThemWithIt) {
  auto first = std::make_unique<DbConnection>();
  auto second = std::make_unique<DbConnection>();
  auto query = std::make_unique<DbQuery>();
  first->SetConnectionString(connStr);
  second->SetConnectionString(connStr);
  query->SetConnectionString(connStr);
  query->SetSQLText("SELECT 1 AS one");
  first->Open();
  second->Open();
  query->Open();
  EXPECT_NE(&first->Pool(), &second->Pool());
  EXPECT_NE(&first->Pool(), &query->Pool());
  EXPECT_EQ(&first->Pool(), &first->Pool());
  for (ConnectionPool* pool : {&first->Pool(), &second->Pool(), &query->Pool()}) {
    EXPECT_EQ(pool->StatsFor(key).created, 1);
    EXPECT_EQ(pool->StatsFor(key).idle, 1);  // none is held between operations
  }
  EXPECT_EQ(DescriptorsOn(file), 3);
  first.reset();
  EXPECT_EQ(DescriptorsOn(file), 2);
  second.reset();
  query.reset();
  EXPECT_EQ(DescriptorsOn(file), 0);
}

TEST_F(PoolOwnerTest, ADataObjectThatJoinsAProgramBorrowsFromItsPoolFromThenOn) {
  ConnectionPool pool;
  PoolNamingOwner program(&pool);
  auto* connection = new DbConnection;
  connection->SetConnectionString(connStr);
  connection->Open();
  ConnectionPool& own = connection->Pool();
  program.InsertComponent(connection);
  EXPECT_EQ(&connection->Pool(), &pool);
  connection->Close();
  connection->Open();
  EXPECT_EQ(pool.StatsFor(key).created, 1);
  EXPECT_EQ(own.StatsFor(key).created, 1);
}

}  // namespace
}  // namespace mardelle
