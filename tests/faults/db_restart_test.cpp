// The database server stops and starts again while browsers post to a page
// over it: the page tells the user what went wrong, the web server keeps
// serving, and the same sessions read the database again once it is back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "data/connection_string.h"
#include "data/provider.h"
#include "data/pg_server.h"
#include "faults/served_site.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/text_input_objects.h"

namespace mardelle {
namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

constexpr int kBrowsers = 4;

// A grid of books filled by a button that opens the query.
void MakePage(TMainWebForm& page, const std::string& connectionString) {
  page.Title = "Books";
  auto* conn = new WebDBConnection(&page);
  conn->SetName("Conn");
  conn->SetConnectionString(connectionString);
  conn->SetConnectionTimeout(5);
  auto* q = new WebQuery(&page);
  q->SetName("Books");
  q->SetConnection(conn);
  q->SetSQLText("SELECT id, title FROM fault_books ORDER BY id");
  auto* grid = new WebDBGrid(&page);
  grid->SetName("Grid");
  grid->SetParent(&page);
  grid->DataSource.Set(q->OwnDataSource());
  grid->RowLimit = 5;
  auto* load = new WebButton(&page);
  load->SetName("Load");
  load->SetParent(&page);
  load->Caption = "Load";
  load->Command = ButtonCommand::cmdOpenDataSet;
  load->LinkComponent = "Books";
}

bool ShowsBooks(const Browser& b) { return b.NoAlerts() && b.Body().find("Fault book 3") != std::string::npos; }

class DbRestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pg = PgServer::Get();
    if (!pg) {
      if (mardelle::test::InCi()) FAIL() << "PostgreSQL is needed in CI: " << PgServer::Error();
      GTEST_SKIP() << PgServer::Error();
    }
    cs = pg->ConnectionString();
    Exec(cs, "DROP TABLE IF EXISTS fault_books");
    Exec(cs, "CREATE TABLE fault_books(id integer PRIMARY KEY, title text)");
    Exec(cs, "INSERT INTO fault_books SELECT i, 'Fault book ' || i FROM generate_series(1, 20) i");
  }
  void TearDown() override {
    // Whatever happened, the server runs again for the tests after this one.
    if (stopped && pg) pg->Start();
  }
  bool StopDatabase() {
    stopped = true;
    return pg->Stop("fast");
  }
  bool StartDatabase() {
    stopped = !pg->Start();
    return !stopped;
  }

  PgServer* pg = nullptr;
  std::string cs;
  bool stopped = false;
};

TEST_F(DbRestartTest, PostsDuringTheOutageGetAnAlertAndLaterPostsReadAgain) {
  TempFolder dir("dbrestart");
  TMainWebForm page;
  MakePage(page, cs);
  ServedSite site(dir.path, page);
  ASSERT_TRUE(site.PageSaved());

  std::vector<std::unique_ptr<Browser>> browsers;
  for (int i = 0; i < kBrowsers; ++i) {
    browsers.push_back(std::make_unique<Browser>(site.Port()));
    ASSERT_TRUE(browsers.back()->Start()) << browsers.back()->Data();
    ASSERT_TRUE(browsers.back()->Click("Load")) << browsers.back()->Data();
    ASSERT_TRUE(ShowsBooks(*browsers.back())) << browsers.back()->Data();
  }

  // Every browser posts without a pause while the database goes away.
  std::atomic<bool> stop{false}, down{false};
  std::atomic<int> failuresWhileDown[kBrowsers] = {};
  // Pages that showed the books, before the outage and after it.
  std::atomic<int> shownBefore[kBrowsers] = {}, shownAfter[kBrowsers] = {};
  std::atomic<bool> restarted{false};
  std::mutex mu;
  std::set<std::string> alerts;
  std::vector<std::string> problems;
  std::vector<std::thread> load;
  for (int i = 0; i < kBrowsers; ++i)
    load.emplace_back([&, i] {
      Browser& b = *browsers[i];
      while (!stop) {
        bool answered = b.Click("Load");
        std::lock_guard<std::mutex> lock(mu);
        if (!answered) {
          problems.push_back(b.Data());  // no page at all: a hang or a crash
        } else if (ShowsBooks(b)) {
          ++(restarted ? shownAfter : shownBefore)[i];
        } else {
          alerts.insert(b.Data());
          if (down) ++failuresWhileDown[i];
        }
      }
    });
  struct Joiner {
    std::atomic<bool>& stop;
    std::vector<std::thread>& threads;
    ~Joiner() {
      stop = true;
      for (auto& t : threads)
        if (t.joinable()) t.join();
    }
  } joiner{stop, load};

  // Every browser is posting before the database goes.
  const auto everyOne = [](const std::atomic<int>(&counts)[kBrowsers], int least) {
    for (const auto& n : counts)
      if (n < least) return false;
    return true;
  };
  auto busy = Clock::now() + std::chrono::seconds(30);
  while (!everyOne(shownBefore, 2) && Clock::now() < busy) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(everyOne(shownBefore, 2));
  ASSERT_TRUE(StopDatabase());
  down = true;
  // Until every browser has been told, bounded.
  auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!everyOne(failuresWhileDown, 3) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(everyOne(failuresWhileDown, 3));
  ASSERT_TRUE(StartDatabase());
  down = false;
  restarted = true;
  // The posts go on until every browser has read the database again.
  busy = Clock::now() + std::chrono::seconds(30);
  while (!everyOne(shownAfter, 1) && Clock::now() < busy) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(everyOne(shownAfter, 1));
  stop = true;
  for (auto& t : load) t.join();

  EXPECT_TRUE(problems.empty()) << problems.size() << " posts got no page, first: " << problems.front();
  for (const std::string& a : alerts) {
    std::printf("alert while the database was away: %s\n", a.c_str());
    // One alert that names the database connection, not an empty or generic one.
    EXPECT_NE(a.find("database server"), std::string::npos) << a;
    EXPECT_EQ(a.find("\",\""), std::string::npos) << a;
  }
  EXPECT_FALSE(alerts.empty());

  // The same sessions read the database again, each on its first post.
  for (auto& b : browsers) {
    EXPECT_TRUE(b->Click("Load")) << b->Data();
    EXPECT_TRUE(ShowsBooks(*b)) << b->Data();
  }
  const std::string key = ResolveConnectionString(cs, "").poolKey;
  auto stats = site.Context().Pool.StatsFor(key);
  EXPECT_LE(stats.open, site.Context().Pool.LimitPerDatabase());

  // A restart while nobody posts leaves the pool holding connections to the
  // old server: they are dropped, not lent.
  ASSERT_GT(site.Context().Pool.StatsFor(key).idle, 0);
  ASSERT_TRUE(StopDatabase());
  ASSERT_TRUE(StartDatabase());
  for (auto& b : browsers) {
    EXPECT_TRUE(b->Click("Load")) << b->Data();
    EXPECT_TRUE(ShowsBooks(*b)) << b->Data();
  }
}

}  // namespace
}  // namespace mardelle
