// Two hosts behind HAProxy on loopback, sharing one PostgreSQL database:
// stand-alone servers or Apache httpd with MardDSO, with sessions tracked in
// the address or in a cookie. Every session signs in (which gives it a new
// id) and stays on the host that started it, a change saved through one host
// shows in the other's pages, and stopping one host ends its sessions only.
// The HAProxy configuration is the one the README's scaling section shows.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/pg_server.h"
#include "examples/page_building.h"
#include "http_fixture.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/text_input_objects.h"
#ifdef MARDELLE_APACHE_HOSTS
#include "modules/host_process.h"
#endif

namespace fs = std::filesystem;
using namespace mardelle;
using mardelle::test::Exec;
using mardelle::test::PgServer;

namespace {

using pages::Add;
using pages::Button;
using pages::Connection;
using pages::Query;

// The sign-in page every session starts on: reader / reader, from the shared
// database's users, leads to the note.
void MakeLoginPage(TMainWebForm& page, const std::string& connectionString) {
  page.Title = "Sign in";
  Add<WebEdit>(page, "User", 0, 0, 200, 22);
  Add<WebEdit>(page, "Pass", 0, 30, 200, 22)->PasswordPrompt = true;
  auto* check = Query(page, Connection(page, connectionString), "LoginQ",
                      "SELECT id, level FROM users WHERE name = :user AND pass = :pass");
  check->Parameters().ParamByName("user")->SetDataType(1);
  check->Parameters().ParamByName("pass")->SetDataType(1);
  auto* signIn = Button(page, "SignIn", 0, 60, "Sign in", ButtonCommand::cmdLogin, "");
  signIn->LoginQuery = "LoginQ";
  signIn->LoginIdField = "id";
  signIn->LoginPermissionField = "level";
  signIn->LinkPage = "Note";
  signIn->LoginFailMsg = "Unknown user name or password.";
}

// A note kept in the shared database, shown in an edit, with Edit and Save;
// for signed-in sessions only.
void MakeNotePage(TMainWebForm& page, const std::string& connectionString) {
  page.Title = "Note";
  page.Permission = 0;
  page.PermissionMsg = "Please sign in first.";
  auto* t = new WebTable(&page);
  t->SetName("Notes");
  t->SetConnection(Connection(page, connectionString));
  t->SetTableName("shared_note");
  t->Open();
  auto* e = Add<WebDBEdit>(page, "Text", 0, 0, 300, 22);
  e->DataSource.Set(t->OwnDataSource());
  e->DataField = "txt";
  Button(page, "EditNote", 0, 40, "EditNote", ButtonCommand::cmdDataSetEdit, "Notes");
  Button(page, "SaveNote", 100, 40, "SaveNote", ButtonCommand::cmdDataSetPost, "Notes");
  Button(page, "Refresh", 200, 40, "Refresh", ButtonCommand::cmdDataSetRefresh, "Notes");
}

// Sessions in the address: HAProxy learns each new session's id from the
// form address of its first page and sends /EXEC/<id> to the host that
// answered. In a cookie: HAProxy keeps the cookie's value with the host.
// The loopback address of host i (0 or 1).
std::string HostAddress(int i) { return "127.0.0." + std::to_string(i + 2); }

// Both hosts listen on one port, each on an address of its own, as the
// machines of a farm do: the session cookie's name carries the port.
std::string HaproxyConfig(bool byCookie, int front, int port, const fs::path& statsSocket) {
  const std::string cookie = "MardSession_Mardelle_" + std::to_string(port);
  std::string c =
      "global\n"
      "  log stderr format raw local0 warning\n"
      "  stats socket " + statsSocket.string() + " mode 600 level user\n"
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

// The servers HAProxy's health checks count as up, asked on its stats socket.
std::set<std::string> ServersUp(const fs::path& statsSocket) {
  std::set<std::string> up;
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, statsSocket.c_str(), sizeof a.sun_path - 1);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      send(fd, "show stat\n", 10, MSG_NOSIGNAL) == 10) {
    char buf[4096];
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  // CSV: proxy, server, ... and the status in the 18th column.
  std::istringstream lines(answer);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    if (fields.size() > 17 && fields[0] == "mardelle" && fields[1].rfind("host", 0) == 0 &&
        fields[17].rfind("UP", 0) == 0)
      up.insert(fields[1]);
  }
  return up;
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
  // A sign-in renews the session's id and token: the answer must carry new ones.
  std::string Take(const httplib::Result& r, bool renewed = false) {
    if (!r) return "no answer: " + httplib::to_string(r.error());
    if (r->status != 200) return "HTTP " + std::to_string(r->status);
    body = r->body;
    host = r->get_header_value("X-Served-By");
    const std::string oldId = byCookie ? cookie : action;
    if (byCookie && r->has_header("Set-Cookie")) {
      std::string c = r->get_header_value("Set-Cookie");
      cookie = c.substr(0, c.find(';'));
    }
    test::Rendered page(body);
    if (page.token.empty()) return "no page of a session: " + body.substr(0, 300);
    if (renewed) {
      if (page.token == token) return "the sign-in kept the token";
      if ((byCookie ? cookie : page.action) == oldId) return "the sign-in kept the session id";
    } else if (!token.empty() && page.token != token) {
      return "another session's page";
    }
    action = page.action;
    token = page.token;
    seq = page.seq;
    return {};
  }
  std::string Start() {
    httplib::Headers h;
    return Take(client.Get("/", h));
  }
  std::string Post(const std::string& event, const std::string& fields = "", bool renews = false) {
    httplib::Headers h;
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    return Take(client.Post(action.c_str(), h,
                            "__token=" + token + "&__seq=" + seq + "&__event=" + event + "&__eventarg=&__focus=" + fields,
                            "application/x-www-form-urlencoded"),
                renews);
  }
  // Starts a session and signs it in; it is then on the note page.
  std::string StartSignedIn() {
    if (std::string e = Start(); !e.empty()) return e;
    const std::string home = host;
    if (std::string e = Post("SignIn", "&User=reader&Pass=reader", true); !e.empty()) return "sign-in: " + e;
    if (host != home) return "signed in on " + host + ", started on " + home;
    return {};
  }
  std::string Shown() const {
    // The edit's own tag: from its "<input" to the ">" after its id.
    const size_t id = body.find("id=\"Text\"");
    const size_t open = id == std::string::npos ? id : body.rfind('<', id);
    if (open == std::string::npos || body.compare(open, 6, "<input") != 0) return {};
    return test::Between(body.substr(open, body.find('>', id) - open), "value=\"", "\"");
  }
};

enum class HostKind { Standalone, Apache };

// One host of the farm, serving the site in its own folder.
class FarmHost {
 public:
  // "" once it serves on address:port; why not otherwise.
  std::string Start(HostKind kind, const fs::path& folder, const std::string& address, int port) {
    if (kind == HostKind::Standalone) {
      standalone_ = std::make_unique<Process>(std::vector<std::string>{MARDELLE_SERVER},
                                              std::map<std::string, std::string>{{"MARDELLE_SYSTEM_DIR", folder}},
                                              folder / "server.log");
    } else {
#ifdef MARDELLE_APACHE_HOSTS
      apache_ = std::make_unique<test::HostProcess>(test::HostKind::Apache, folder);
      apache_->Address = address;
      apache_->WantedPort = port;
      if (!apache_->Start()) return "Apache did not start: " + apache_->Log();
#else
      return "the Apache module is not built";
#endif
    }
    if (!WaitUntil([&] { return Answers(address, port, "/mardelle.js"); })) return address + " does not answer";
    return {};
  }
  void Stop() {
    if (standalone_) standalone_->Stop();
#ifdef MARDELLE_APACHE_HOSTS
    if (apache_) apache_->Stop();
#endif
  }

 private:
  std::unique_ptr<Process> standalone_;
#ifdef MARDELLE_APACHE_HOSTS
  std::unique_ptr<test::HostProcess> apache_;
#endif
};

struct Farm {
  HostKind kind;
  bool byCookie;
};

std::string FarmName(const Farm& f) {
  return std::string(f.kind == HostKind::Apache ? "Apache" : "Standalone") + (f.byCookie ? "Cookie" : "Url");
}
void PrintTo(const Farm& f, std::ostream* os) { *os << FarmName(f); }

class TwoHostsTest : public ::testing::TestWithParam<Farm> {};

TEST_P(TwoHostsTest, SessionsStayOnTheirHostAndShareTheDatabase) {
  const auto [kind, byCookie] = GetParam();
  if (access("/usr/sbin/haproxy", X_OK) != 0) {
    if (mardelle::test::InCi()) FAIL() << "haproxy is needed in CI (scripts/install-deps.sh)";
    GTEST_SKIP() << "no /usr/sbin/haproxy";
  }
  if (kind == HostKind::Apache) {
    if (access("/usr/sbin/apache2", X_OK) != 0) {
      if (mardelle::test::InCi()) FAIL() << "Apache httpd is needed in CI (scripts/install-deps.sh)";
      GTEST_SKIP() << "Apache httpd is not installed (/usr/sbin/apache2)";
    }
#ifndef MARDELLE_APACHE_HOSTS
    if (mardelle::test::InCi()) FAIL() << "MardDSO is needed in CI: apache2-dev is missing (scripts/install-deps.sh)";
    GTEST_SKIP() << "MardDSO is not built (apache2-dev is missing)";
#endif
#ifdef MARDELLE_SANITIZED
    GTEST_SKIP() << "Apache cannot load a sanitizer-built module";
#endif
  }
  PgServer* pg = PgServer::Get();
  if (!pg) {
    if (mardelle::test::InCi()) FAIL() << "PostgreSQL is needed in CI: " << PgServer::Error();
    GTEST_SKIP() << PgServer::Error();
  }
  // Apache's children run as another user: they reach the database's socket too.
  fs::permissions(pg->SocketDir(), fs::perms::others_exec, fs::perm_options::add);
  const std::string cs = pg->ConnectionString();
  Exec(cs, "DROP TABLE IF EXISTS shared_note");
  Exec(cs, "CREATE TABLE shared_note(id integer PRIMARY KEY, txt text)");
  Exec(cs, "INSERT INTO shared_note VALUES(1, 'first words')");
  Exec(cs, "DROP TABLE IF EXISTS users");
  Exec(cs, "CREATE TABLE users(id integer PRIMARY KEY, name text NOT NULL, pass text NOT NULL, level integer)");
  Exec(cs, "INSERT INTO users VALUES(2, 'reader', 'reader', 3)");

  char tmpl[] = "/tmp/mard-twohosts-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  struct Cleanup {
    fs::path d;
    ~Cleanup() { fs::remove_all(d); }
  } cleanup{dir};
  fs::permissions(dir, fs::perms::others_read | fs::perms::others_exec | fs::perms::group_read |
                           fs::perms::group_exec, fs::perm_options::add);
  TMainWebForm login, note;
  MakeLoginPage(login, cs);
  MakeNotePage(note, cs);

  // Every host has a site of its own, as the machines of a farm do.
  const int port = test::FreeLoopbackPort();
  std::vector<FarmHost> hosts(2);
  for (int i = 0; i < 2; ++i) {
    const fs::path site = dir / ("host" + std::to_string(i + 1));
    fs::create_directories(site / "pages");
    ASSERT_TRUE(login.SavePageFile((site / "pages" / "Login.pag").string()));
    ASSERT_TRUE(note.SavePageFile((site / "pages" / "Note.pag").string()));
    std::ofstream(site / "pages" / "DefaultPage.ini", std::ios::binary) << "Login.pag\r\n";
    std::ofstream ini(site / "MardServer.ini", std::ios::binary);
    ini << "PagesDir=" << (site / "pages").string() << "\r\nSessionTimeout=10\r\nSessionTrackingMethod="
        << (byCookie ? "Cookie" : "URL") << "\r\n";
    // Apache's own configuration says where it listens.
    if (kind == HostKind::Standalone) ini << "Port=" << port << "\r\nBoundIP=" << HostAddress(i) << "\r\n";
    ini.close();
    ASSERT_EQ(hosts[i].Start(kind, site, HostAddress(i), port), "") << HostAddress(i);
  }

  const int front = test::FreeLoopbackPort();
  const fs::path stats = dir / "haproxy.sock";
  std::ofstream(dir / "haproxy.cfg") << HaproxyConfig(byCookie, front, port, stats);
  Process balancer({"/usr/sbin/haproxy", "-f", (dir / "haproxy.cfg").string(), "-db"}, {}, dir / "haproxy.log");
  ASSERT_TRUE(WaitUntil([&] { return Answers("127.0.0.1", front, "/mardelle.js"); }));
  // Both hosts are up in HAProxy's eyes before the first session starts.
  ASSERT_TRUE(WaitUntil([&] { return ServersUp(stats) == std::set<std::string>{"host1", "host2"}; }));

  // 200 sessions sign in, which renews their ids, and post a few times:
  // always to the host that started them.
  std::vector<std::unique_ptr<Browser>> browsers;
  std::map<std::string, int> perHost;
  for (int i = 0; i < 200; ++i) {
    browsers.push_back(std::make_unique<Browser>(front, byCookie));
    Browser& b = *browsers.back();
    ASSERT_EQ(b.StartSignedIn(), "") << i;
    ASSERT_EQ(b.Shown(), "first words") << b.body.substr(0, 300);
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
    ASSERT_EQ(fresh.StartSignedIn(), "");
    EXPECT_EQ(fresh.Shown(), "saved on host1") << fresh.host;
  }

  // host1 stops: its sessions end, host2's go on.
  hosts[0].Stop();
  ASSERT_TRUE(WaitUntil([&] { return !Answers(HostAddress(0), port, "/mardelle.js"); }));
  ASSERT_TRUE(WaitUntil([&] { return ServersUp(stats) == std::set<std::string>{"host2"}; }));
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

INSTANTIATE_TEST_SUITE_P(Hosts, TwoHostsTest,
                         ::testing::Values(Farm{HostKind::Standalone, false}, Farm{HostKind::Standalone, true},
                                           Farm{HostKind::Apache, false}, Farm{HostKind::Apache, true}),
                         [](const auto& paramInfo) { return FarmName(paramInfo.param); });

}  // namespace
