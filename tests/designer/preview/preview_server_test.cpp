#include "designer/preview/preview_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <thread>

#include "designer/preview/qt_app.h"
#include "designer/preview/server_status.h"
#include "http_fixture.h"

namespace mardelle {
namespace {

namespace fs = std::filesystem;

// The status panels as the window keeps them, with texts set on this thread.
struct Panels {
  QObject context;
  std::string state = ServerStateText(-1), sessions = ActiveSessionsText(0);
  ServerStatus status{[this](std::function<void()> f) {
                        QMetaObject::invokeMethod(&context, std::move(f), Qt::QueuedConnection);
                      },
                      [this](const std::string& t) { state = t; }, [this](const std::string& t) { sessions = t; }};
};

// Waits for a flag set on another thread, at most ten seconds.
bool WaitFor(const std::atomic<bool>& flag) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!flag && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return flag;
}

void ProcessEventsUntil(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < until) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(ServerStatus, ManySessionsAtOnceNeverLoseACount) {
  test::QtApp();
  Panels panels;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        panels.status.SessionStarted();
        panels.status.SessionClosed();
      }
    });
  for (auto& t : threads) t.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(panels.status.ActiveSessions(), 0);
  EXPECT_EQ(panels.sessions, " Active Sessions: 0");
}

class PreviewServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::QtApp();
    dir = fs::temp_directory_path() / ("preview-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    setenv("MARDELLE_SYSTEM_DIR", dir.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("MARDELLE_SYSTEM_DIR");
    fs::remove_all(dir);
  }
  void Settings(const std::string& lines) { std::ofstream(dir / "MardServer.ini") << lines; }

  fs::path dir;
};

TEST_F(PreviewServerTest, ReportsTheBoundPortAndEndsItsSessionsOnStop) {
  int port = test::FreeLoopbackPort();
  Settings("Port=" + std::to_string(port) + "\nBoundIP=127.0.0.1\n");
  Panels panels;
  PreviewServer server(panels.status, (dir / "files").string());
  std::atomic<bool> done{false};
  int32_t reported = -2;
  std::string url;
  server.Start({[&](int32_t p, const std::string& u) {
                  url = u;
                  reported = p;
                  done = true;
                },
                [&](const std::string&) { done = true; }});
  ASSERT_TRUE(WaitFor(done));
  ASSERT_EQ(reported, port);
  EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(port));

  httplib::Client client("127.0.0.1", port);
  for (int i = 0; i < 2; ++i) {
    auto res = client.Get("/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }
  ProcessEventsUntil([&] { return panels.sessions == " Active Sessions: 2"; });
  EXPECT_EQ(panels.sessions, " Active Sessions: 2");

  server.Stop();
  ProcessEventsUntil([&] { return panels.sessions == " Active Sessions: 0"; });
  EXPECT_EQ(panels.sessions, " Active Sessions: 0");
  EXPECT_FALSE(server.Started());
}

TEST_F(PreviewServerTest, APortInUseFailsTheStartAndCanBeTriedAgain) {
  httplib::Server other;
  int port = other.bind_to_any_port("127.0.0.1");
  Settings("Port=" + std::to_string(port) + "\nBoundIP=127.0.0.1\n");
  Panels panels;
  PreviewServer server(panels.status, "");
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::atomic<bool> done{false};
    std::string failure;
    server.Start({[&](int32_t, const std::string&) { done = true; },
                  [&](const std::string& m) {
                    failure = m;
                    done = true;
                  }});
    ASSERT_TRUE(WaitFor(done));
    EXPECT_NE(failure.find(std::to_string(port)), std::string::npos) << failure;
    EXPECT_FALSE(server.Started());
  }
}

}  // namespace
}  // namespace mardelle
