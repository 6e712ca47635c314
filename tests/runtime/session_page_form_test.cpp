// A session's page form finding and loading its default page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "model/main_web_form.h"
#include "server_context.h"
#include "runtime/server_controller.h"
#include "runtime/session_page_form.h"
#include "runtime/user_session.h"
#include "web/application.h"

namespace fs = std::filesystem;
using namespace mardelle;

namespace {

class SessionPageFormTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("mard-form-" + std::to_string(getpid()));
  fs::path pages = dir / "pages";
  test::ServerProgram program{dir.string()};

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(pages);
    TMainWebForm page;
    page.Title = "Start";
    ASSERT_TRUE(page.SavePageFile((pages / "Start.pag").string()));
    page.Title = "Private";
    page.Permission = 0;
    ASSERT_TRUE(page.SavePageFile((pages / "Private.pag").string()));
  }
  void TearDown() override {
    fs::remove_all(dir);
  }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  // Creates a session's form as the framework does and reports what it shows.
  struct Outcome {
    std::string title, pagesDir;
    std::vector<std::string> alerts;
  };
  Outcome Open() {
    TIWApplication app("s", "127.0.0.1");
    program.controller.OnNewSession(app);
    SessionBinding bind(&app);
    app.SetMainForm(program.Forms()(app));
    app.MainForm()->OnCreate(*app.MainForm());
    auto* form = static_cast<TMainWebForm*>(app.MainForm());
    EXPECT_FALSE(form->Modified());
    return {form->Title, form->PagesDir, app.TakeMessages()};
  }
};

TEST_F(SessionPageFormTest, LoadsTheDefaultPageNamedByTheFirstLine) {
  Write(dir / "MardServer.ini", "PagesDir=" + pages.string() + "\r\n");
  Write(pages / "DefaultPage.ini", "Start.pag\nPrivate.pag\n");
  Outcome o = Open();
  EXPECT_EQ(o.title, "Start");
  EXPECT_EQ(o.pagesDir, pages.string());
  EXPECT_TRUE(o.alerts.empty());
}

TEST_F(SessionPageFormTest, StartsEmptyOrReportsAsTheFilesSay) {
  struct Case {
    const char* what;
    std::string settings;  // "" for no settings file
    std::string defaultPage;  // "-" for no DefaultPage.ini
    std::vector<std::string> alerts;
  } cases[] = {
      {"no settings file", "", "Start.pag", {}},
      {"empty PagesDir", "PagesDir=\r\n", "Start.pag", {}},
      {"no DefaultPage.ini", "PagesDir=" + pages.string(), "-", {}},
      {"empty DefaultPage.ini", "PagesDir=" + pages.string(), "", {}},
      {"missing page", "PagesDir=" + pages.string(), "Gone.pag", {"Data IO Error"}},
      {"page outside the folder", "PagesDir=" + pages.string(), "../pages/Start.pag", {"Data IO Error"}},
      {"refused page", "PagesDir=" + pages.string(), "Private.pag", {"Permission Denied"}},
  };
  for (const auto& c : cases) {
    fs::remove(dir / "MardServer.ini");
    fs::remove(pages / "DefaultPage.ini");
    if (!c.settings.empty()) Write(dir / "MardServer.ini", c.settings);
    if (c.defaultPage != "-") Write(pages / "DefaultPage.ini", c.defaultPage);
    Outcome o = Open();
    EXPECT_EQ(o.title, "") << c.what;
    EXPECT_EQ(o.alerts, c.alerts) << c.what;
  }
}

}  // namespace
