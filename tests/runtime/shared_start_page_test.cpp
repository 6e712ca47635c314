// New sessions show one start page built once per version of its file, and a
// session that posts works on a copy of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "http_fixture.h"
#include "model/main_web_form.h"
#include "model/objects/text_input_objects.h"
#include "model/page_records.h"
#include "model/run_mode.h"
#include "runtime/server_controller.h"
#include "runtime/session_page_form.h"
#include "runtime/shared_start_page.h"
#include "web/application.h"
#include "web/control.h"
#include "web/controls/text_controls.h"
#include "web/render_context.h"
#include "web/web_server.h"

namespace fs = std::filesystem;
using namespace mardelle;

namespace {

class SharedStartPageTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("mard-shared-" + std::to_string(getpid()));
  fs::path pages = dir / "pages";
  TIWServerController controller;
  std::unique_ptr<WebServer> server;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(pages);
    setenv("MARDELLE_SYSTEM_DIR", dir.c_str(), 1);
    RunningInServer = true;
    ForgetSharedStartPages();
    std::ofstream(dir / "MardServer.ini", std::ios::binary) << "PagesDir=" << pages.string() << "\r\n";
    std::ofstream(pages / "DefaultPage.ini", std::ios::binary) << "Start.pag\r\n";
    controller.OnCreate();
    server = std::make_unique<WebServer>(controller, CreateSessionPageForm);
  }
  void TearDown() override {
    server.reset();
    ForgetSharedStartPages();
    unsetenv("MARDELLE_SYSTEM_DIR");
    fs::remove_all(dir);
  }

  // The start page with edits of these names and texts, and whatever extra adds.
  void WriteStart(const std::vector<std::pair<std::string, std::string>>& edits,
                  const std::function<void(TMainWebForm&)>& extra = {}) {
    TMainWebForm page;
    for (const auto& [name, text] : edits) {
      auto* e = static_cast<WebEdit*>(FindPageRecordClass("WebEdit")->create(page));
      e->SetName(name);
      e->Text = text;
    }
    if (extra) extra(page);
    ASSERT_TRUE(page.SavePageFile((pages / "Start.pag").string()));
  }

  struct Visitor {
    std::string id, token, seq, body;
  };
  Visitor Start() {
    WebRequest r;
    r.method = "GET";
    r.path = "/";
    r.clientAddress = "127.0.0.1";
    Visitor v;
    Take(v, server->Handle(r).body);
    return v;
  }
  void Post(Visitor& v, const std::string& fields) {
    WebRequest r;
    r.method = "POST";
    r.path = "/EXEC/" + v.id;
    r.contentType = "application/x-www-form-urlencoded";
    r.body = "__token=" + v.token + "&__seq=" + v.seq + "&__event=&__eventarg=&__focus=&" + fields;
    r.clientAddress = "127.0.0.1";
    Take(v, server->Handle(r).body);
  }
  static void Take(Visitor& v, const std::string& body) {
    test::Rendered page(body);
    v.id = page.action.substr(page.action.rfind('/') + 1);
    v.token = page.token;
    v.seq = page.seq;
    v.body = body;
  }
  std::shared_ptr<TIWApplication> Session(const Visitor& v) { return server->FindSession(v.id); }
  static bool Shows(const Visitor& v, const std::string& name, const std::string& value) {
    return v.body.find("value=\"" + value + "\" name=\"" + name + "\"") != std::string::npos;
  }
};

TEST_F(SharedStartPageTest, LookersShareOnePageAndAPosterWorksOnItsOwnCopy) {
  WriteStart({{"E", "start"}, {"F", "same"}});
  Visitor a = Start(), b = Start();
  ASSERT_TRUE(Shows(a, "E", "start")) << a.body;
  ASSERT_TRUE(Session(a)->HoldsSharedForm());
  ASSERT_TRUE(Session(b)->HoldsSharedForm());
  EXPECT_EQ(Session(a)->ShownForm(), Session(b)->ShownForm());

  // An out-of-date post changes nothing, so the session keeps sharing.
  Visitor stale = a;
  stale.seq = "0";
  Post(stale, "E=stale");
  EXPECT_TRUE(Session(a)->HoldsSharedForm());
  a.seq = stale.seq;
  Post(a, "E=changed&F=same");
  EXPECT_TRUE(Shows(a, "E", "changed")) << a.body;
  EXPECT_TRUE(Shows(a, "F", "same")) << a.body;
  EXPECT_FALSE(Session(a)->HoldsSharedForm());
  {
    // Both edits write the shared page's markup, the changed one with its own text.
    TIWAppForm* own = Session(a)->MainForm();
    const TabPositions tabs(own->TabList());
    for (const char* name : {"E", "F"}) {
      RenderContext ctx;
      ctx.tabOrder = &tabs;
      auto* edit = static_cast<TIWEdit*>(own->FindComponentExact(name));
      ASSERT_TRUE(edit->WriteKeptMarkup(ctx)) << name;
      EXPECT_NE(ctx.out.Str().find("value=\"" + edit->Text + "\""), std::string::npos) << ctx.out.Str();
    }
    // Moved, it renders itself.
    auto* moved = static_cast<TIWEdit*>(own->FindComponentExact("F"));
    moved->Left += 1;
    RenderContext ctx;
    ctx.tabOrder = &tabs;
    EXPECT_FALSE(moved->WriteKeptMarkup(ctx));
    moved->Left -= 1;
  }
  EXPECT_NE(Session(a)->ShownForm(), Session(b)->ShownForm());
  // Neither the other session nor a new one sees the change.
  EXPECT_TRUE(Session(b)->HoldsSharedForm());
  EXPECT_TRUE(Shows(Start(), "E", "start"));
  Post(b, "E=other");
  EXPECT_TRUE(Shows(b, "E", "other")) << b.body;
  Post(a, "E=again");
  EXPECT_TRUE(Shows(a, "E", "again")) << a.body;
}

TEST_F(SharedStartPageTest, APageChangedOnDiskReachesNewSessionsWhileOlderOnesKeepTheirs) {
  WriteStart({{"E", "one"}});
  Visitor old = Start();
  WriteStart({{"E", "two"}, {"F", "new"}});
  Visitor fresh = Start();
  EXPECT_TRUE(Shows(fresh, "E", "two")) << fresh.body;
  EXPECT_TRUE(Shows(fresh, "F", "new"));
  // The older session's copy is of the page it was shown.
  Post(old, "E=x&F=y");
  EXPECT_TRUE(Shows(old, "E", "x")) << old.body;
  EXPECT_EQ(old.body.find("name=\"F\""), std::string::npos);
  Post(fresh, "F=y");
  EXPECT_TRUE(Shows(fresh, "F", "y")) << fresh.body;
  // Written in place with the same size: the file's time tells it apart.
  std::string bytes;
  {
    std::ifstream in(pages / "Start.pag", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  size_t at = bytes.find("two");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 3, "TWO");
  fs::last_write_time(pages / "Start.pag", fs::last_write_time(pages / "Start.pag") - std::chrono::seconds(5));
  std::ofstream(pages / "Start.pag", std::ios::binary | std::ios::in | std::ios::out) << bytes;
  EXPECT_TRUE(Shows(Start(), "E", "TWO"));
}

TEST_F(SharedStartPageTest, PagesWithStateOfTheirOwnAreLoadedForEachSession) {
  struct Case {
    const char* what;
    std::function<void(TMainWebForm&)> extra;
    const char* shows;  // in the page of a new session
  } cases[] = {
      {"a database connection", [](TMainWebForm& p) { FindPageRecordClass("WebDBConnection")->create(p); },
       "name=\"E\""},
      {"a data-aware control", [](TMainWebForm& p) { FindPageRecordClass("WebDBEdit")->create(p); }, "name=\"E\""},
      {"an access level", [](TMainWebForm& p) { p.Permission = 0; }, "Permission Denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteStart({{"E", "start"}}, c.extra);
    Visitor v = Start();
    EXPECT_NE(v.body.find(c.shows), std::string::npos) << v.body;
    EXPECT_FALSE(Session(v)->HoldsSharedForm());
  }
}

TEST_F(SharedStartPageTest, AMissingOrDamagedStartPageIsReportedToEachSessionAsBefore) {
  Visitor missing = Start();
  EXPECT_NE(missing.body.find("Data IO Error"), std::string::npos) << missing.body;
  std::ofstream(pages / "Start.pag", std::ios::binary) << "not a page";
  for (int i = 0; i < 2; ++i) {
    Visitor damaged = Start();
    EXPECT_NE(damaged.body.find("Data IO Error"), std::string::npos) << damaged.body;
    EXPECT_FALSE(Session(damaged)->HoldsSharedForm());
  }
}

}  // namespace
