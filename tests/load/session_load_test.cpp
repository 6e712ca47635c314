// Many browser sessions at once against the stand-alone host on loopback, on
// the example application: every answer carries its own session's page and
// values and nothing of another session's, no post is lost, and the timeout
// ends every session without leaving memory behind that adds up.
//
// The default load is short; a full run by hand:
//   MARDELLE_LOAD_SESSIONS=1000 MARDELLE_LOAD_POSTBACKS=50 build/release/tests/load/load_tests
// MARDELLE_LOAD_THREADS sets the client threads, MARDELLE_LOAD_SECONDS the time limit.
// The data-entry form's load (FormSessions) has counts of its own:
// MARDELLE_FORM_SESSIONS and MARDELLE_FORM_POSTBACKS.
#include <gtest/gtest.h>
#include <httplib.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <cctype>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server_context.h"
#include "runtime/server_controller.h"
#include "runtime/session_page_form.h"
#include "hosts/standalone/standalone_host.h"
#include "web/web_server.h"

namespace fs = std::filesystem;
using namespace mardelle;
using Clock = std::chrono::steady_clock;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers keep freed memory on purpose
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

const char* const kMarkPrefix = "LoadMark_";
const char* const kResync =
    "{\"alerts\":[\"This page was out of date, so nothing you sent with it was applied. It has been refreshed.\"]}";

size_t EnvCount(const char* name, size_t fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  unsigned long n = std::strtoul(v, &end, 10);
  return (*end || n == 0) ? fallback : n;
}

long RssKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

long TrimmedRssKb() {
  malloc_trim(0);
  return RssKb();
}

std::string Between(const std::string& s, const std::string& from, const std::string& to) {
  size_t a = s.find(from);
  if (a == std::string::npos) return {};
  a += from.size();
  size_t b = s.find(to, a);
  return b == std::string::npos ? std::string() : s.substr(a, b - a);
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The example application in a temporary folder, served on loopback only.
struct ExampleSite {
  fs::path dir = fs::temp_directory_path() / ("mard-load-" + std::to_string(getpid()));
  bool ok = false;
  ExampleSite() {
    fs::remove_all(dir);
    std::string cmd = std::string("'") + MARDELLE_MAKE_EXAMPLE + "' '" + dir.string() + "' --port 0 >/dev/null";
    ok = std::system(cmd.c_str()) == 0;
    if (!ok) return;
    cmd = std::string("'") + MARDELLE_MAKE_FORM_PAGES + "' '" + dir.string() + "'";
    ok = std::system(cmd.c_str()) == 0;
    if (!ok) return;
    std::ofstream(dir / "system" / "MardServer.ini", std::ios::app) << "BoundIP=127.0.0.1\n";
  }
  ~ExampleSite() { fs::remove_all(dir); }
  // The site's server program: its context over the site's system folder.
  RuntimeContext context{HostMode::Standalone, ProgramFolders((dir / "system").string())};
};

class CountingController : public TIWServerController {
 public:
  using TIWServerController::TIWServerController;
  std::atomic<size_t> closed{0};
  void OnCloseSession(TIWApplication& s) override {
    ++closed;
    TIWServerController::OnCloseSession(s);
  }
};

enum class Page { None, Welcome, Login, List, Edit, Admin };
enum class Step {
  Start, ToLogin, SignInWrong, SignIn, NextPage, PriorPage, ToAdmin, ToEdit, EditBook, Type, Stale, Back
};

// What one simulated browser knows, and what it expects its page to show.
struct LoadSession {
  bool admin = false;
  std::string mark;  // only this session ever sends it
  std::unique_ptr<httplib::Client> client;
  std::string id, token;
  long seq = 0;
  size_t posts = 0, loopPos = 0;
  Page page = Page::None;
  bool triedWrong = false;
  int gridPage = 0;
  bool editing = false;
  std::string typed;  // what the page's editable field should show

  LoadSession(int port, bool isAdmin, std::mt19937_64& rng) : admin(isAdmin) {
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llx%04x", static_cast<unsigned long long>(rng()),
                  static_cast<unsigned>(rng() & 0xffff));
    mark = std::string(kMarkPrefix) + hex;
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(10, 0);
    client->set_read_timeout(60, 0);
    client->set_write_timeout(60, 0);
  }

  Step Next(size_t postbacks) const {
    // Readers only read: the edit page is refused to them as administration is.
    static const Step reader[] = {Step::NextPage,  Step::NextPage, Step::PriorPage,
                                  Step::PriorPage, Step::ToAdmin,  Step::ToEdit};
    static const Step admins[] = {Step::ToEdit,   Step::EditBook, Step::Type,     Step::Stale,
                                  Step::Back,     Step::NextPage, Step::NextPage, Step::PriorPage};
    switch (page) {
      case Page::None: return Step::Start;
      case Page::Welcome: return Step::ToLogin;
      case Page::Login: return triedWrong ? Step::SignIn : Step::SignInWrong;
      case Page::Admin: return Step::Type;  // nothing on it reacts
      default: break;
    }
    if (admin && page == Page::List && posts + 1 == postbacks) return Step::ToAdmin;
    return admin ? admins[loopPos % std::size(admins)] : reader[loopPos % std::size(reader)];
  }

  // One request and every check of its answer; an error text, or "" when all held.
  std::string Run(size_t postbacks) {
    const Step step = Next(postbacks);
    std::string expectAlerts = "{\"alerts\":[]}";
    std::string fields, event;
    bool stale = false;
    switch (step) {
      case Step::Start: page = Page::Welcome; break;
      case Step::ToLogin: event = "ToLogin"; page = Page::Login; break;
      case Step::SignInWrong:
        typed = mark + "_u" + std::to_string(posts);
        event = "SignIn";
        fields = "&User=" + typed + "&Pass=not" + mark;
        triedWrong = true;
        expectAlerts = "{\"alerts\":[\"Unknown user name or password.\"]}";
        break;
      case Step::SignIn: {
        const char* user = admin ? "admin" : "reader";
        event = "SignIn";
        fields = std::string("&User=") + user + "&Pass=" + user;
        page = Page::List;
        gridPage = 0;
        break;
      }
      case Step::NextPage: event = "NextPage"; ++gridPage; break;
      case Step::PriorPage: event = "PriorPage"; --gridPage; break;
      case Step::ToAdmin:
        event = "ToAdmin";
        if (admin)
          page = Page::Admin;
        else
          expectAlerts = "{\"alerts\":[\"Only administrators may open this page.\"]}";
        break;
      case Step::ToEdit:
        event = "ToEdit";
        if (!admin) {
          expectAlerts = "{\"alerts\":[\"Only administrators may change the books.\"]}";
          break;
        }
        page = Page::Edit;
        editing = false;
        typed = "Book 1";
        break;
      case Step::EditBook: event = "EditBook"; editing = true; break;
      case Step::Type:
        typed = mark + "_e" + std::to_string(posts);
        fields = "&Etitle=" + typed + "&Eauthor=Basil&Eprice=6.5";
        break;
      case Step::Stale:
        // An old page's post: nothing of it may land.
        stale = true;
        fields = "&Etitle=" + mark + "_stale&Eauthor=Basil&Eprice=6.5";
        expectAlerts = kResync;
        break;
      case Step::Back:
        // Leaving the page in edit mode keeps the edit from the database.
        event = "Back";
        fields = "&Etitle=" + typed + "&Eauthor=Basil&Eprice=6.5";
        page = Page::List;
        gridPage = 0;
        editing = false;
        break;
    }
    if (step != Step::Start && step != Step::SignInWrong && step != Step::SignIn && step != Step::ToLogin &&
        !(step == Step::ToAdmin && admin))
      ++loopPos;

    if (step != Step::Start) ++posts;
    httplib::Result r = step == Step::Start
                            ? client->Get("/")
                            : client->Post(("/EXEC/" + id).c_str(),
                                           "__token=" + token + "&__seq=" + std::to_string(stale ? seq - 1 : seq) +
                                               "&__event=" + event + "&__eventarg=&__focus=" + fields,
                                           "application/x-www-form-urlencoded");
    if (!r) return "no answer: " + httplib::to_string(r.error());
    if (r->status != 200) return "HTTP " + std::to_string(r->status);
    const std::string& b = r->body;

    std::string action = Between(b, "action=\"", "\"");
    std::string tok = Between(b, "name=\"__token\" value=\"", "\"");
    std::string sq = Between(b, "name=\"__seq\" value=\"", "\"");
    if (step == Step::Start) {
      if (action.size() != 6 + 32 || action.rfind("/EXEC/", 0) != 0) return "no session address: " + action;
      id = action.substr(6);
      token = tok;
      if (token.size() != 32) return "no token";
    }
    if (step == Step::SignIn) {
      // A login gives the session a new id and token.
      if (action == "/EXEC/" + id || tok == token) return "the same id after a login";
      if (action.size() != 6 + 32 || action.rfind("/EXEC/", 0) != 0) return "no session address: " + action;
      id = action.substr(6);
      token = tok;
    }
    if (action != "/EXEC/" + id) return "another session's address " + action;
    if (tok != token) return "another token " + tok;
    if (sq != std::to_string(seq + 1)) return "page number " + sq + " after " + std::to_string(seq);
    seq = std::stol(sq);

    // Every session id or token on the page is this session's own; so is every marked value.
    for (size_t i = 0; i < b.size();) {
      if (!IsLowerHex(b[i])) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < b.size() && IsLowerHex(b[j])) ++j;
      if (j - i == 32 && b.compare(i, 32, id) != 0 && b.compare(i, 32, token) != 0)
        return "a foreign id or token " + b.substr(i, 32);
      i = j;
    }
    for (size_t p = b.find(kMarkPrefix); p != std::string::npos; p = b.find(kMarkPrefix, p + 1))
      if (b.compare(p, mark.size(), mark) != 0) return "another session's value " + b.substr(p, mark.size());
    if (b.find(mark + "_stale") != std::string::npos) return "a stale post was applied";

    static const char* const kTitles[] = {"",      "Welcome to Mardelle", "Sign in",
                                          "Books", "Edit books",          "Administration"};
    std::string title = Between(b, "<title>", "</title>");
    if (title != kTitles[static_cast<int>(page)]) return "page \"" + title + "\" at step " + std::to_string(int(step));
    std::string alerts = Between(b, "id=\"MardData\">", "</script>");
    if (alerts != expectAlerts) return "alerts " + alerts + " at step " + std::to_string(int(step));

    switch (page) {
      case Page::Login:
        if (Between(b, "id=\"User\"", ">").find("value=\"" + (triedWrong ? typed : "") + "\"") == std::string::npos)
          return "the user name field lost what was typed";
        break;
      case Page::List: {
        std::string first = "Book " + std::to_string(1 + 5 * gridPage) + "<";
        if (Between(b, "<tbody>", "</tbody>").find(">" + first) == std::string::npos)
          return "the grid is not on page " + std::to_string(gridPage);
        break;
      }
      case Page::Edit: {
        std::string tag = Between(b, "id=\"Etitle\"", ">");
        if (tag.find("value=\"" + typed + "\"") == std::string::npos ||
            (tag.find("readonly") == std::string::npos) == !editing)
          return "the title field shows " + tag;
        break;
      }
      case Page::Admin:
        if (b.find("Administrators only.") == std::string::npos) return "no administration page";
        break;
      default: break;
    }
    return {};
  }
};

struct Failures {
  std::mutex lock;
  std::vector<std::string> first;
  std::atomic<size_t> count{0};
  void Add(const std::string& what) {
    ++count;
    std::lock_guard g(lock);
    if (first.size() < 20) first.push_back(what);
  }
};

// One client thread: takes its sessions in turn, a short keep-alive burst each,
// so every session's requests travel over many connections and threads.
void Drive(std::vector<LoadSession*> mine, size_t postbacks, Clock::time_point deadline, uint64_t seed,
           Failures& failures) {
  std::mt19937_64 rng(seed);
  std::vector<bool> stopped(mine.size(), false);
  for (bool busy = true; busy;) {
    busy = false;
    for (size_t i = 0; i < mine.size(); ++i) {
      LoadSession& s = *mine[i];
      if (stopped[i] || s.posts >= postbacks) continue;
      busy = true;
      for (size_t n = 2 + rng() % 4; n > 0 && s.posts < postbacks; --n) {
        std::string error = s.Run(postbacks);
        if (!error.empty()) {
          failures.Add("session " + s.id + ": " + error);
          stopped[i] = true;
          break;
        }
      }
      s.client->stop();
      if (Clock::now() > deadline) {
        failures.Add("the load did not finish in time");
        return;
      }
    }
  }
}

// What one round of load measured.
struct Round {
  double seconds = 0;
  long rssLoaded = 0, rssAfter = 0;
  std::string endedId;  // a session of the round, ended by now
};

TEST(SessionLoad, SessionsStayApartAndNothingIsLost) {
  const size_t sessions = EnvCount("MARDELLE_LOAD_SESSIONS", 100);
  const size_t postbacks = EnvCount("MARDELLE_LOAD_POSTBACKS", 10);
  const size_t threads = std::min(sessions, EnvCount("MARDELLE_LOAD_THREADS", 8));
  const auto limit = std::chrono::seconds(EnvCount("MARDELLE_LOAD_SECONDS", 600));
  std::signal(SIGPIPE, SIG_IGN);

  ExampleSite site;
  ASSERT_TRUE(site.ok) << "cannot write the example application with " << MARDELLE_MAKE_EXAMPLE;
  CountingController controller(site.context);
  controller.OnCreate();
  WebServer server(controller, SessionPageForms(site.context));
  server.MaxSessionsPerAddress = SIZE_MAX;  // every session of the load comes from one address
  StandaloneHost host(server);
  host.Start();
  ASSERT_EQ(host.Address(), "127.0.0.1");
  std::random_device seedSource;
  std::mt19937_64 rng((uint64_t(seedSource()) << 32) | seedSource());
  const auto farFuture = [] { return Clock::now() + std::chrono::hours(24); };

  // One session first, so what the first session loads once stays out of the comparison.
  {
    LoadSession warm(host.Port(), false, rng);
    while (warm.posts < postbacks) {
      ASSERT_EQ(warm.Run(postbacks), "");
    }
  }
  server.ExpireIdle(farFuture());
  ASSERT_EQ(server.SessionCount(), 0u);
  const long rssBefore = TrimmedRssKb();

  auto runRound = [&](Round& round) {
    std::vector<std::unique_ptr<LoadSession>> all;
    for (size_t i = 0; i < sessions; ++i)
      all.push_back(std::make_unique<LoadSession>(host.Port(), i % 2 == 1, rng));
    Failures failures;
    // The timeout thread looks at every session while they serve requests; none is idle long enough to end.
    server.StartTimeoutThread(std::chrono::milliseconds(10));
    const auto started = Clock::now();
    {
      std::vector<std::thread> pool;
      for (size_t t = 0; t < threads; ++t) {
        std::vector<LoadSession*> mine;
        for (size_t i = t; i < sessions; i += threads) mine.push_back(all[i].get());
        pool.emplace_back(Drive, std::move(mine), postbacks, started + limit, rng(), std::ref(failures));
      }
      for (auto& th : pool) th.join();
    }
    round.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    server.StopTimeoutThread();
    for (const auto& f : failures.first) ADD_FAILURE() << f;
    ASSERT_EQ(failures.count.load(), 0u);

    std::set<std::string> ids, tokens;
    size_t answered = 0;
    for (const auto& s : all) {
      ids.insert(s->id);
      tokens.insert(s->token);
      answered += s->posts;
      EXPECT_EQ(s->seq, static_cast<long>(s->posts) + 1) << s->id;
    }
    EXPECT_EQ(answered, sessions * postbacks);
    EXPECT_EQ(ids.size(), sessions);
    EXPECT_EQ(tokens.size(), sessions);
    EXPECT_EQ(server.SessionCount(), sessions);
    round.rssLoaded = RssKb();

    // The timeout ends every session.
    round.endedId = all.front()->id;
    all.clear();
    const size_t closedBefore = controller.closed;
    server.ExpireIdle(farFuture());
    EXPECT_EQ(server.SessionCount(), 0u);
    EXPECT_EQ(controller.closed - closedBefore, sessions);
    round.rssAfter = TrimmedRssKb();
  };

  // The same load twice: what the first leaves in the allocator's free lists
  // is reused by the second; sessions that stay behind in memory add up.
  Round first, second;
  runRound(first);
  ASSERT_FALSE(HasFailure());
  runRound(second);
  ASSERT_FALSE(HasFailure());
  for (const Round* r : {&first, &second})
    std::printf("load: %zu sessions x %zu postbacks on %zu threads: %.1f s, %.0f postbacks/s; "
                "RSS before %ld kB, loaded %ld kB, after the timeout %ld kB\n",
                sessions, postbacks, threads, r->seconds, double(sessions * postbacks) / r->seconds, rssBefore,
                r->rssLoaded, r->rssAfter);
  if (!kSanitized) {
    EXPECT_LE(first.rssAfter, first.rssLoaded);
    EXPECT_LE(second.rssAfter - first.rssAfter, std::max(8L * 1024, (first.rssLoaded - rssBefore) / 4))
        << "kB more after the second round than after the first";
  }

  httplib::Client late("127.0.0.1", host.Port());
  auto ended = late.Get(("/EXEC/" + second.endedId).c_str());
  ASSERT_TRUE(ended);
  EXPECT_NE(ended->body.find("Session ended"), std::string::npos);

  // No session's edit reached the shared database.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((site.dir / "data" / "example.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM books WHERE title LIKE 'LoadMark%'", -1, &q, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(q, 0), 0);
  sqlite3_finalize(q);
  sqlite3_close(db);
  host.Stop();
  controller.OnDestroy();
}

// One browser on the 100-edit form: every post sends the whole form with a
// few edits changed to texts only this session ever sends, and every answer
// must show exactly the values this session has left in all 100 edits.
struct FormSession {
  static constexpr int kEdits = 100;
  std::string mark;
  std::unique_ptr<httplib::Client> client;
  std::string id, token;
  long seq = 0;
  size_t posts = 0;
  std::vector<std::string> values;  // what each edit should show
  std::mt19937_64 rng;

  FormSession(int port, uint64_t seed) : rng(seed) {
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(rng()));
    mark = std::string(kMarkPrefix) + hex;
    for (int i = 1; i <= kEdits; ++i) {
      char v[16];
      std::snprintf(v, sizeof v, "Value %03d", i);
      values.emplace_back(v);
    }
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(10, 0);
    client->set_read_timeout(60, 0);
    client->set_write_timeout(60, 0);
  }

  static std::string Encode(const std::string& v) {
    std::string out;
    for (char c : v) {
      if (c == ' ') out += '+';
      else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') out += c;
      else {
        char h[4];
        std::snprintf(h, sizeof h, "%%%02X", static_cast<unsigned char>(c));
        out += h;
      }
    }
    return out;
  }

  std::string Run() {
    std::string body;
    if (!id.empty()) {
      // Three edits get this session's texts, markup characters among them.
      for (int n = 0; n < 3; ++n)
        values[rng() % kEdits] = mark + "<&\"" + std::to_string(posts) + "_" + std::to_string(n);
      body = "__token=" + token + "&__seq=" + std::to_string(seq) + "&__event=Save&__eventarg=&__focus=";
      for (int i = 0; i < kEdits; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "F%03d", i + 1);
        body += std::string("&") + name + "=" + Encode(values[i]);
      }
      body += "&Country=2&Agree=on";
      ++posts;
    }
    httplib::Result r = id.empty() ? client->Get("/")
                                   : client->Post(("/EXEC/" + id).c_str(), body, "application/x-www-form-urlencoded");
    if (!r) return "no answer: " + httplib::to_string(r.error());
    if (r->status != 200) return "HTTP " + std::to_string(r->status);
    const std::string& b = r->body;
    std::string action = Between(b, "action=\"", "\"");
    std::string tok = Between(b, "name=\"__token\" value=\"", "\"");
    std::string sq = Between(b, "name=\"__seq\" value=\"", "\"");
    if (id.empty()) {
      if (action.rfind("/EXEC/", 0) != 0) return "no session address: " + action;
      id = action.substr(6);
      token = tok;
    }
    if (action != "/EXEC/" + id) return "another session's address " + action;
    if (tok != token) return "another token " + tok;
    if (sq != std::to_string(seq + 1)) return "page number " + sq + " after " + std::to_string(seq);
    seq = std::stol(sq);
    // The edits come in order: each is looked for after the one before.
    for (size_t i = 0, at = 0; i < kEdits; ++i) {
      char idAttr[16];
      std::snprintf(idAttr, sizeof idAttr, "id=\"F%03zu\"", i + 1);
      size_t from = b.find(idAttr, at), to = from == std::string::npos ? from : b.find('>', from);
      if (to == std::string::npos) return std::string("no edit ") + idAttr;
      const std::string tag = b.substr(from, to - from);
      if (tag.find("value=\"" + HtmlEscaped(values[i]) + "\" name=") == std::string::npos)
        return tag + " shows not " + values[i];
      at = to;
    }
    for (size_t p = b.find(kMarkPrefix); p != std::string::npos; p = b.find(kMarkPrefix, p + 1))
      if (b.compare(p, mark.size(), mark) != 0) return "another session's value " + b.substr(p, mark.size());
    return {};
  }

  static std::string HtmlEscaped(const std::string& v) {
    std::string out;
    for (char c : v) {
      switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
      }
    }
    return out;
  }
};

TEST(SessionLoad, FormSessionsEachKeepTheirOwnValues) {
  const size_t sessions = EnvCount("MARDELLE_FORM_SESSIONS", 1000);
  const size_t postbacks = EnvCount("MARDELLE_FORM_POSTBACKS", 50);
  const size_t threads = std::min(sessions, EnvCount("MARDELLE_LOAD_THREADS", 8));
  std::signal(SIGPIPE, SIG_IGN);
  ExampleSite site;
  ASSERT_TRUE(site.ok);
  std::ofstream(site.dir / "pages" / "DefaultPage.ini", std::ios::binary) << "Form100.pag\r\n";
  TIWServerController controller(site.context);
  controller.OnCreate();
  WebServer server(controller, SessionPageForms(site.context));
  server.MaxSessionsPerAddress = SIZE_MAX;  // every session of the load comes from one address
  StandaloneHost host(server);
  host.Start();
  std::random_device seedSource;
  std::mt19937_64 rng((uint64_t(seedSource()) << 32) | seedSource());
  std::vector<std::unique_ptr<FormSession>> all;
  for (size_t i = 0; i < sessions; ++i) all.push_back(std::make_unique<FormSession>(host.Port(), rng()));

  Failures failures;
  const auto started = Clock::now();
  {
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t)
      pool.emplace_back([&, t] {
        std::vector<FormSession*> mine;
        for (size_t i = t; i < sessions; i += threads) mine.push_back(all[i].get());
        std::vector<bool> stopped(mine.size(), false);
        // A few requests of one session at a time, then the next: every
        // session's posts travel over many connections, among the others'.
        for (bool busy = true; busy;) {
          busy = false;
          for (size_t i = 0; i < mine.size(); ++i) {
            FormSession& s = *mine[i];
            if (stopped[i] || s.posts >= postbacks) continue;
            busy = true;
            for (int n = 0; n < 3 && s.posts < postbacks; ++n) {
              std::string error = s.Run();
              if (!error.empty()) {
                failures.Add("session " + s.id + ": " + error);
                stopped[i] = true;
                break;
              }
            }
            s.client->stop();
          }
        }
      });
    for (auto& th : pool) th.join();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  for (const auto& f : failures.first) ADD_FAILURE() << f;
  EXPECT_EQ(failures.count.load(), 0u);
  EXPECT_EQ(server.SessionCount(), sessions);
  size_t answered = 0;
  for (const auto& s : all) answered += s->posts;
  EXPECT_EQ(answered, sessions * postbacks);
  std::printf("form load: %zu sessions x %zu postbacks on %zu threads: %.1f s, %.0f postbacks/s\n", sessions,
              postbacks, threads, seconds, double(sessions * postbacks) / seconds);
  host.Stop();
  controller.OnDestroy();
}

}  // namespace
