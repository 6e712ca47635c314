// Connections the database server ended while they sat in the pool are
// dropped, not lent; a statement on a connection that dies says so.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "data/connection_string.h"
#include "data/data_error.h"
#include "data/provider.h"
#include "pg_server.h"

namespace mardelle {
namespace {

using test::PgServer;

class PoolRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PgServer* server = PgServer::Get();
    if (!server) {
      if (test::InCi()) FAIL() << "PostgreSQL is needed in CI: " << PgServer::Error();
      GTEST_SKIP() << PgServer::Error();
    }
    std::string cs = server->ConnectionString();
    admin = OpenPhysicalConnection(ResolveConnectionString(cs, ""), 5);
    // A database of its own, so that the pool figures here are not shared
    // with the other tests of the program.
    if (admin->Execute("SELECT 1 FROM pg_database WHERE datname = 'pool_recovery'", {}, 0, true).rows.empty())
      admin->Execute("CREATE DATABASE pool_recovery", {}, 0, false);
    cs.replace(cs.find("Database=postgres"), 17, "Database=pool_recovery");
    spec = ResolveConnectionString(cs, "");
  }

  static int64_t BackendPid(PhysicalConnection& c) {
    return c.Execute("SELECT pg_backend_pid()::int8", {}, 0, true).rows.at(0).at(0).AsInt();
  }
  // Ends a server session from outside and waits until it is gone.
  void Terminate(int64_t pid) {
    admin->Execute("SELECT pg_terminate_backend($1)", {Variant(pid)}, 0, true);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline &&
           !admin->Execute("SELECT 1 FROM pg_stat_activity WHERE pid = $1", {Variant(pid)}, 0, true).rows.empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  ConnectionSpec spec;
  std::unique_ptr<PhysicalConnection> admin;
};

TEST_F(PoolRecoveryTest, AnIdleConnectionTheServerEndedIsReplaced) {
  ConnectionPool pool;
  int64_t oldPid;
  {
    auto lease = pool.Acquire(spec, 5);
    oldPid = BackendPid(*lease);
  }
  auto before = pool.StatsFor(spec.poolKey);
  ASSERT_EQ(before.idle, 1);
  Terminate(oldPid);

  auto lease = pool.Acquire(spec, 5);
  EXPECT_NE(BackendPid(*lease), oldPid);
  auto after = pool.StatsFor(spec.poolKey);
  EXPECT_EQ(after.created, before.created + 1);
  EXPECT_EQ(after.open, 1);
}

TEST_F(PoolRecoveryTest, AStatementOnALostConnectionSaysSo) {
  auto conn = OpenPhysicalConnection(spec, 5);
  Terminate(BackendPid(*conn));
  try {
    conn->Execute("SELECT 1", {}, 0, true);
    FAIL() << "the statement ran on a terminated connection";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("The connection to the database server was lost: ", 0), 0u) << e.what();
  }
  EXPECT_TRUE(conn->Broken());
}

}  // namespace
}  // namespace mardelle
