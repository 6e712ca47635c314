// Two stand-alone servers behind HAProxy on loopback, sharing one PostgreSQL
// database, with sessions tracked in the address or in a cookie: every
// session stays on the host that started it, a change saved through one host
// shows in the other's pages, and stopping one host ends its sessions only.
// The HAProxy configuration is the one the README's scaling section shows.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/pg_server.h"
#include "http_fixture.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/text_input_objects.h"

namespace fs = std::filesystem;
using namespace mardelle;
using mardelle::testing::Exec;
using mardelle::testing::PgServer;

namespace {

// A note kept in the shared database, shown in an edit, with Edit and Save.
void MakeNotePage(TMainWebForm& page, const std::string& connectionString, const std::string& table) {
  page.Title = "Note";
  auto* conn = new WebDBConnection(&page);
  conn->SetName("Conn");
  conn->SetConnectionString(connectionString);
  auto* t = new WebTable(&page);
  t->SetName("Notes");
  t->SetConnection(conn);
  t->SetTableName(table);
  t->Open();
  auto* e = new WebDBEdit(&page);
  e->SetName("Text");
  e->SetParent(&page);
  e->DataSource.Set(t->OwnDataSource());
  e->DataField = "txt";
  e->Width = 300;
  e->Height = 22;
  auto button = [&](const char* name, int left, uint8_t command) {
    auto* b = new WebButton(&page);
    b->SetName(name);
    b->SetParent(&page);
    b->Left = left;
    b->Top = 40;
    b->Caption = name;
    b->Command = command;
    b->LinkComponent = "Notes";
  };
  button("EditNote", 0, cmdDataSetEdit);
  button("SaveNote", 100, cmdDataSetPost);
  button("Refresh", 200, cmdDataSetRefresh);
}

// Sessions in the address: HAProxy learns each new session's id from the
// form address of its first page and sends /EXEC/<id> to the host that
// answered. In a cookie: HAProxy keeps the cookie's value with the host.
// The loopback address of host i (0 or 1).
std::string HostAddress(int i) { return "127.0.0." + std::to_string(i + 2); }

// Both hosts listen on one port, each on an address of its own, as the
// machines of a farm do: the session cookie's name carries the port.
std::string HaproxyConfig(bool byCookie, int front, int port) {
  const std::string cookie = "MardSession_Mardelle_" + std::to_string(port);
  std::string c =
      "global\n"
      "  log stderr format raw local0 warning\n"
      "defaults\n"
      "  mode http\n"
      "  timeout connect 2s\n"
      "  timeout client 60s\n"
      "  timeout server 60s\n"
      "  option redispatch\n"
      "  retries 2\n"
      "frontend web\n"
      "  bind 127.0.0.1:" + std::to_string(front) + "\n"
      "  default_backend mardelle\n"
      "backend mardelle\n"
      "  balance roundrobin\n"
      "  option httpchk GET /mardelle.js\n";
  if (byCookie) {
    c += "  stick-table type string len 32 size 1m expire 1h\n"
         "  stick on req.cook(" + cookie + ")\n"
         "  stick store-response res.cook(" + cookie + ")\n";
  } else {
    c += "  stick-table type string len 32 size 1m expire 1h store gpt0\n"
         "  http-request set-var(txn.sid) path,field(3,/)\n"
         "  use-server host1 if { var(txn.sid),table_gpt0(mardelle) eq 1 }\n"
         "  use-server host2 if { var(txn.sid),table_gpt0(mardelle) eq 2 }\n"
         "  http-response wait-for-body time 2s at-least 1k\n"
         "  http-response set-var(txn.newsid) res.body,regsub('^[\\s\\S]*?action=\\x22/EXEC/',''),"
         "regsub('\\x22[\\s\\S]*$','')\n"
         "  http-response track-sc0 var(txn.newsid) if { var(txn.newsid) -m len 32 }\n"
         "  http-response sc-set-gpt0(0) srv_id if { var(txn.newsid) -m len 32 }\n";
  }
  c += "  http-response set-header X-Served-By %[srv_name]\n"
       "  server host1 " + HostAddress(0) + ":" + std::to_string(port) + " id 1 check inter 200ms fall 1 rise 2\n"
       "  server host2 " + HostAddress(1) + ":" + std::to_string(port) + " id 2 check inter 200ms fall 1 rise 2\n";
  return c;
}

// A program in a process group of its own, stopped with it.
class Process {
 public:
  Process(std::vector<std::string> argv, const std::map<std::string, std::string>& env, const fs::path& log) {
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      FILE* out = std::fopen(log.c_str(), "w");
      if (out) {
        dup2(fileno(out), 1);
        dup2(fileno(out), 2);
      }
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~Process() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

bool Answers(const std::string& address, int port, const char* path) {
  httplib::Client c(address, port);
  c.set_connection_timeout(1, 0);
  auto r = c.Get(path);
  return r && r->status == 200;
}

bool WaitUntil(const std::function<bool()>& ready) {
  for (int i = 0; i < 150; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// One browser behind the balancer.
struct Browser {
  httplib::Client client;
  bool byCookie;
  std::string action, token, seq, host, body, cookie;
  Browser(int port, bool cookies) : client("127.0.0.1", port), byCookie(cookies) {
    client.set_keep_alive(false);
    client.set_read_timeout(30, 0);
  }
  // "" when the answer is a page of this session; what went wrong otherwise.
  std::string Take(const httplib::Result& r) {
    if (!r) return "no answer: " + httplib::to_string(r.error());
    if (r->status != 200) return "HTTP " + std::to_string(r->status);
    body = r->body;
    host = r->get_header_value("X-Served-By");
    if (byCookie && r->has_header("Set-Cookie")) {
      std::string c = r->get_header_value("Set-Cookie");
      cookie = c.substr(0, c.find(';'));
    }
    test::Rendered page(body);
    if (page.token.empty()) return "no page of a session: " + body.substr(0, 300);
    if (!token.empty() && page.token != token) return "another session's page";
    action = page.action;
    token = page.token;
    seq = page.seq;
    return {};
  }
  std::string Start() {
    httplib::Headers h;
    return Take(client.Get("/", h));
  }
  std::string Post(const std::string& event, const std::string& fields = "") {
    httplib::Headers h;
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    return Take(client.Post(action.c_str(), h,
                            "__token=" + token + "&__seq=" + seq + "&__event=" + event + "&__eventarg=&__focus=" + fields,
                            "application/x-www-form-urlencoded"));
  }
  std::string Shown() const {
    std::string tag = test::Match(body, "(<input[^>]*id=\"Text\"[^>]*>)");
    return test::Match(tag, "value=\"([^\"]*)\"");
  }
};

class TwoHostsTest : public ::testing::TestWithParam<bool> {};

TEST_P(TwoHostsTest, SessionsStayOnTheirHostAndShareTheDatabase) {
  const bool byCookie = GetParam();
  if (access("/usr/sbin/haproxy", X_OK) != 0) {
    if (mardelle::testing::InCi()) FAIL() << "haproxy is needed in CI (scripts/install-deps.sh)";
    GTEST_SKIP() << "no /usr/sbin/haproxy";
  }
  PgServer* pg = PgServer::Get();
  if (!pg) {
    if (mardelle::testing::InCi()) FAIL() << "PostgreSQL is needed in CI: " << PgServer::Error();
    GTEST_SKIP() << PgServer::Error();
  }
  const std::string cs = pg->ConnectionString();
  const std::string table = byCookie ? "shared_note_cookie" : "shared_note_url";
  Exec(cs, "DROP TABLE IF EXISTS " + table);
  Exec(cs, "CREATE TABLE " + table + "(id integer PRIMARY KEY, txt text)");
  Exec(cs, "INSERT INTO " + table + " VALUES(1, 'first words')");

  char tmpl[] = "/tmp/mard-twohosts-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  struct Cleanup {
    fs::path d;
    ~Cleanup() { fs::remove_all(d); }
  } cleanup{dir};
  fs::create_directories(dir / "pages");
  TMainWebForm page;
  MakeNotePage(page, cs, table);
  ASSERT_TRUE(page.SavePageFile((dir / "pages" / "Note.pag").string()));
  std::ofstream(dir / "pages" / "DefaultPage.ini", std::ios::binary) << "Note.pag\r\n";

  const int port = test::FreeLoopbackPort();
  std::vector<std::unique_ptr<Process>> hosts;
  for (int i = 0; i < 2; ++i) {
    const fs::path system = dir / ("host" + std::to_string(i + 1));
    fs::create_directories(system);
    std::ofstream(system / "MardServer.ini", std::ios::binary)
        << "PagesDir=" << (dir / "pages").string() << "\r\nPort=" << port
        << "\r\nBoundIP=" << HostAddress(i) << "\r\nSessionTimeout=10\r\nSessionTrackingMethod=" << (byCookie ? "Cookie" : "URL")
        << "\r\n";
    hosts.push_back(std::make_unique<Process>(std::vector<std::string>{MARDELLE_SERVER},
                                              std::map<std::string, std::string>{{"MARDELLE_SYSTEM_DIR", system}},
                                              dir / ("host" + std::to_string(i + 1) + ".log")));
  }
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(WaitUntil([&] { return Answers(HostAddress(i), port, "/mardelle.js"); })) << HostAddress(i);

  const int front = test::FreeLoopbackPort();
  std::ofstream(dir / "haproxy.cfg") << HaproxyConfig(byCookie, front, port);
  Process balancer({"/usr/sbin/haproxy", "-f", (dir / "haproxy.cfg").string(), "-db"}, {}, dir / "haproxy.log");
  ASSERT_TRUE(WaitUntil([&] { return Answers("127.0.0.1", front, "/mardelle.js"); }));
  // Both hosts are up in HAProxy's eyes before the first session starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));

  // 200 sessions, each posting a few times: always to the host that started it.
  std::vector<std::unique_ptr<Browser>> browsers;
  std::map<std::string, int> perHost;
  for (int i = 0; i < 200; ++i) {
    browsers.push_back(std::make_unique<Browser>(front, byCookie));
    Browser& b = *browsers.back();
    ASSERT_EQ(b.Start(), "") << i;
    ++perHost[b.host];
  }
  ASSERT_EQ(perHost.size(), 2u);
  EXPECT_GE(perHost["host1"], 50);
  EXPECT_GE(perHost["host2"], 50);
  for (int round = 0; round < 3; ++round)
    for (auto& b : browsers) {
      const std::string home = b->host;
      ASSERT_EQ(b->Post("Refresh"), "") << home;
      ASSERT_EQ(b->host, home);
      ASSERT_EQ(b->Shown(), "first words");
    }

  // A note saved through host1 shows on host2, in its sessions' next pages.
  Browser* writer = nullptr;
  for (auto& b : browsers)
    if (b->host == "host1") writer = b.get();
  ASSERT_NE(writer, nullptr);
  ASSERT_EQ(writer->Post("EditNote"), "");
  ASSERT_EQ(writer->Post("SaveNote", "&Text=saved+on+host1"), "");
  ASSERT_EQ(writer->host, "host1");
  ASSERT_EQ(writer->Shown(), "saved on host1");
  for (auto& b : browsers) {
    if (b->host != "host2") continue;
    ASSERT_EQ(b->Post("Refresh"), "");
    EXPECT_EQ(b->Shown(), "saved on host1");
  }
  for (int i = 0; i < 4; ++i) {
    Browser fresh(front, byCookie);
    ASSERT_EQ(fresh.Start(), "");
    EXPECT_EQ(fresh.Shown(), "saved on host1") << fresh.host;
  }

  // host1 stops: its sessions end, host2's go on.
  hosts[0]->Stop();
  ASSERT_TRUE(WaitUntil([&] { return !Answers(HostAddress(0), port, "/mardelle.js"); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  int ended = 0, kept = 0;
  for (auto& b : browsers) {
    if (b->host == "host2") {
      ASSERT_EQ(b->Post("Refresh"), "");
      ASSERT_EQ(b->host, "host2");
      ++kept;
    } else {
      httplib::Headers h;
      if (!b->cookie.empty()) h.emplace("Cookie", b->cookie);
      auto r = b->client.Post(b->action.c_str(), h, "__token=" + b->token + "&__seq=" + b->seq + "&__event=Refresh",
                              "application/x-www-form-urlencoded");
      ASSERT_TRUE(r);
      EXPECT_EQ(r->status, 200);
      EXPECT_NE(r->body.find("Session ended"), std::string::npos) << r->body.substr(0, 300);
      ++ended;
    }
  }
  EXPECT_EQ(ended, perHost["host1"]);
  EXPECT_EQ(kept, perHost["host2"]);
}

INSTANTIATE_TEST_SUITE_P(Tracking, TwoHostsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Cookie" : "Url"; });

}  // namespace
