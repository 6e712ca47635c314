// Every page the example application, the every-class page, the hostile-text
// page and the data-entry forms render, in the states a walk through them
// reaches, byte for byte against answers kept in tests/fixtures/rendered/.
// Rendering may get faster; what a browser receives may not change.
//
// After a deliberate change of the markup, write the kept answers anew with
//   MARDELLE_RECORD_RENDERED=1 build/debug/tests/runtime/rendered_pages_tests
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "http_fixture.h"
#include "server_context.h"
#include "runtime/server_controller.h"
#include "runtime/session_page_form.h"
#include "web/web_server.h"

namespace fs = std::filesystem;
using namespace mardelle;

namespace {

const fs::path kKept = MARDELLE_RENDERED_DIR;

bool Recording() {
  const char* v = std::getenv("MARDELLE_RECORD_RENDERED");
  return v && *v && std::string(v) != "0";
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

// A site written by one of the generators into a temporary folder, and a
// server on it that is called in-process, as every host calls it.
class Site {
 public:
  Site(const std::string& name, const std::vector<std::string>& commands) {
    dir_ = fs::temp_directory_path() / ("mard-rendered-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    for (const auto& c : commands) {
      std::string cmd = "'" + c.substr(0, c.find(' ')) + "' '" + dir_.string() + "'" +
                        (c.find(' ') == std::string::npos ? "" : c.substr(c.find(' '))) + " >/dev/null";
      ok_ = std::system(cmd.c_str()) == 0;
      if (!ok_) return;
    }
    program_ = std::make_unique<test::ServerProgram>((dir_ / "system").string());
    program_->controller.OnCreate();
    server_ = std::make_unique<WebServer>(program_->controller, program_->Forms());
  }
  ~Site() {
    server_.reset();
    if (program_) program_->controller.OnDestroy();
    fs::remove_all(dir_);
  }
  bool ok() const { return ok_; }
  const fs::path& dir() const { return dir_; }

  void StartOn(const std::string& page) {
    std::ofstream(dir_ / "pages" / "DefaultPage.ini", std::ios::binary) << page << ".pag\r\n";
  }

  // A new session's first page.
  std::string Start() {
    WebRequest r;
    r.method = "GET";
    r.path = "/";
    r.clientAddress = "127.0.0.1";
    std::string body = Answer(r);
    test::Rendered page(body);
    id_ = page.action.substr(page.action.rfind('/') + 1);
    token_ = page.token;
    seq_ = page.seq;
    olderSeq_.clear();
    return body;
  }

  // A post of the current page with an event, its argument and fields ("&A=1&B=2").
  std::string Post(const std::string& event, const std::string& fields = "", const std::string& argument = "") {
    return PostFrom(seq_, event, fields, argument);
  }
  // The same post from the page shown before the current one.
  std::string PostStale(const std::string& event, const std::string& fields = "") {
    return PostFrom(olderSeq_, event, fields, "");
  }

  std::string Get(const std::string& path) {
    WebRequest r;
    r.method = "GET";
    r.path = path;
    r.clientAddress = "127.0.0.1";
    return Answer(r);
  }

  // The session's own id and token, and the temporary folder, stand for themselves.
  std::string Normal(std::string body) const {
    ReplaceAll(body, id_, "SESSION");
    ReplaceAll(body, token_, "TOKEN");
    ReplaceAll(body, dir_.string(), "SITE");
    // The every-class page shows a random number, drawn anew by each opening of its query.
    for (size_t at = body.find("id=\"TickLabel\""); at != std::string::npos;
         at = body.find("id=\"TickLabel\"", at + 1)) {
      size_t from = body.find('>', at), to = body.find('<', at);
      if (from != std::string::npos && to != std::string::npos && from < to) body.replace(from + 1, to - from - 1, "TICK");
    }
    return body;
  }

 private:
  std::string PostFrom(const std::string& seq, const std::string& event, const std::string& fields,
                       const std::string& argument) {
    WebRequest r;
    r.method = "POST";
    r.path = "/EXEC/" + id_;
    r.contentType = "application/x-www-form-urlencoded";
    r.body = "__token=" + token_ + "&__seq=" + seq + "&__event=" + event + "&__eventarg=" + argument +
             "&__focus=" + fields;
    r.clientAddress = "127.0.0.1";
    std::string body = Answer(r);
    test::Rendered page(body);
    if (!page.seq.empty() && page.seq != seq_) {
      olderSeq_ = seq_;
      seq_ = page.seq;
    }
    // A login gives the session a new id and token.
    if (!page.action.empty()) id_ = page.action.substr(page.action.rfind('/') + 1);
    if (!page.token.empty()) token_ = page.token;
    return body;
  }

  std::string Answer(const WebRequest& r) {
    WebResponse a = server_->Handle(r);
    std::string head = "HTTP " + std::to_string(a.status) + " " + a.contentType + "\n";
    for (const auto& [k, v] : a.headers)
      if (k != "Set-Cookie") head += k + ": " + v + "\n";
    return head + "\n" + a.body;
  }

  fs::path dir_;
  bool ok_ = false;
  std::unique_ptr<test::ServerProgram> program_;
  std::unique_ptr<WebServer> server_;
  std::string id_, token_, seq_, olderSeq_;
};

// The answer without its render sequence number, which every answer changes.
std::string WithoutSeq(std::string body) {
  const std::string at = "name=\"__seq\" value=\"";
  size_t from = body.find(at);
  if (from != std::string::npos) body.erase(from + at.size(), body.find('"', from + at.size()) - from - at.size());
  return body;
}

void Check(const Site& site, const std::string& name, const std::string& body) {
  const std::string got = site.Normal(body);
  const fs::path file = kKept / (name + ".html");
  if (Recording()) {
    fs::create_directories(kKept);
    std::ofstream(file, std::ios::binary) << got;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no kept answer " << file;
  std::stringstream kept;
  kept << in.rdbuf();
  const std::string want = kept.str();
  if (got == want) return;
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const size_t from = at < 80 ? 0 : at - 80;
  ADD_FAILURE() << name << " differs at byte " << at << " (" << got.size() << " bytes, kept " << want.size()
                << ")\n  now:  " << got.substr(from, 200) << "\n  kept: " << want.substr(from, 200);
}

TEST(RenderedPages, TheExampleApplicationAsBefore) {
  Site site("example", {MARDELLE_MAKE_EXAMPLE});
  ASSERT_TRUE(site.ok());
  Check(site, "example-welcome", site.Start());
  Check(site, "example-login", site.Post("ToLogin"));
  Check(site, "example-login-refused", site.Post("SignIn", "&User=%3Cb%3Eadmin&Pass=x%22y"));
  Check(site, "example-list", site.Post("SignIn", "&User=admin&Pass=admin"));
  const std::string next = site.Post("NextPage");
  Check(site, "example-list-next", next);
  const std::string navigated = site.Post("BookNav", "", "Next");
  Check(site, "example-list-navigated", navigated);
  EXPECT_NE(WithoutSeq(site.Normal(navigated)), WithoutSeq(site.Normal(next))) << "the navigator moved nothing";
  Check(site, "example-edit", site.Post("ToEdit"));
  Check(site, "example-edit-editing", site.Post("EditBook"));
  Check(site, "example-edit-typed", site.Post("", "&Etitle=A+%3Ctitle%3E+%26+%22more%22&Eauthor=Basil&Eprice=6.5"));
  const std::string stale = site.PostStale("", "&Etitle=late");  // from the page before: nothing applied
  Check(site, "example-edit-stale", stale);
  EXPECT_NE(stale.find("This page was out of date"), std::string::npos);
  EXPECT_EQ(stale.find("value=\"late\""), std::string::npos);
  Check(site, "example-list-back", site.Post("Back", "&Etitle=A&Eauthor=Basil&Eprice=6.5"));
  Check(site, "example-admin", site.Post("ToAdmin"));
  Check(site, "example-resource", site.Get("/mardelle.js"));
  Check(site, "example-ended", site.Get("/EXEC/00000000000000000000000000000000"));
}

TEST(RenderedPages, TheEveryClassAndHostileTextPagesAsBefore) {
  Site site("classes", {MARDELLE_MAKE_TEST_PAGES});
  ASSERT_TRUE(site.ok());
  Check(site, "every-class", site.Start());
  Check(site, "every-class-posted", site.Post("", "&Edit=%3Cscript%3E&Memo=a%0D%0Ab"));
  Check(site, "hostile-texts", site.Post("Link"));
  Check(site, "hostile-texts-posted", site.Post(""));
}

TEST(RenderedPages, TheDataEntryFormsAsBefore) {
  Site site("forms", {MARDELLE_MAKE_EXAMPLE, MARDELLE_MAKE_FORM_PAGES});
  ASSERT_TRUE(site.ok());
  for (const char* form : {"Form100", "Form400"}) {
    site.StartOn(form);
    const std::string name = std::string("form") + (form + 4);
    Check(site, name, site.Start());
    // Two edits changed, one emptied, the box unticked, another country.
    Check(site, name + "-posted", site.Post("Save", "&F002=%3Cb%3E%26%22two%22&F050=fifty&F099=&Country=5"));
    Check(site, name + "-again", site.Post("Save", "&F002=%3Cb%3E%26%22two%22&F050=fifty&F099=&Country=5"));
  }
}

}  // namespace
