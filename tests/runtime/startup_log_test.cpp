// What the server says about its settings when it starts, and what it logs
// when a page file cannot be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/server_log.h"
#include "core/settings_file.h"
#include "model/main_web_form.h"
#include "server_context.h"
#include "runtime/server_controller.h"
#include "runtime/session_page_form.h"
#include "web/application.h"

namespace fs = std::filesystem;
using namespace mardelle;

namespace {

class StartupLogTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("mard-startup-" + std::to_string(getpid()));
  fs::path system = dir / "system";
  fs::path pages = dir / "pages";
  test::ServerProgram program{system.string()};
  std::vector<std::string> lines;
  ServerLogSink previous;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(system);
    previous = SetServerLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    SetServerLogSink(previous);
    fs::remove_all(dir);
  }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  // A pages folder with a default page, and the settings naming it.
  void Site(const std::string& extraSettings) {
    fs::create_directories(pages);
    TMainWebForm page;
    ASSERT_TRUE(page.SavePageFile((pages / "Start.pag").string()));
    Write(pages / "DefaultPage.ini", "Start.pag\r\n");
    Write(system / "MardServer.ini", "PagesDir=" + pages.string() + "\n" + extraSettings);
  }

  std::vector<std::string> Start() {
    lines.clear();
    TIWServerController controller(program.context);
    controller.OnCreate();
    return lines;
  }
};

TEST_F(StartupLogTest, OneLineNamesTheSettingsThePagesAndTheDefaultPage) {
  Site("Port=6001\n");
  auto out = Start();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], "settings read from " + (system / "MardServer.ini").string() + "; pages folder: " +
                        pages.string() + "; default page: Start.pag");
}

TEST_F(StartupLogTest, WithoutASettingsFileTheServerSaysItRunsOnDefaults) {
  auto out = Start();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], "no settings file " + (system / "MardServer.ini").string() +
                        ", running on defaults; pages folder: none; default page: none");
}

TEST_F(StartupLogTest, EachValueThatDoesNotConvertIsOneWarning) {
  struct Case {
    std::string line, warning;
  } cases[] = {
      {"Port=abc", "warning: Port=abc is not a port number from 0 to 65535; Port stays 5555"},
      {"Port=99999", "warning: Port=99999 is not a port number from 0 to 65535; Port stays 5555"},
      {"SSLPort=-1", "warning: SSLPort=-1 is not a port number from 0 to 65535; SSLPort stays 0"},
      {"SessionTimeout=0", "warning: SessionTimeout=0 is not a number of minutes from 1; SessionTimeout stays 10"},
      {"SessionTrackingMethod=Cookies", "warning: SessionTrackingMethod=Cookies is not URL or Cookie; "
                                        "SessionTrackingMethod stays URL"},
      {"ExceptionDisplayMode=Popup", "warning: ExceptionDisplayMode=Popup is not Alert, NewWindow, SameWindow or "
                                     "SameWindowFrame; ExceptionDisplayMode stays Alert"},
      {"RestrictIPs=yes", "warning: RestrictIPs=yes is not TRUE or FALSE; RestrictIPs stays FALSE"},
      {"ComInitialization=Apartment", "warning: ComInitialization=Apartment is not None, Normal or MultiThreaded; "
                                      "ComInitialization stays MultiThreaded"},
  };
  std::string all;
  for (const auto& c : cases) {
    Site(c.line + "\n");
    auto out = Start();
    ASSERT_EQ(out.size(), 2u) << c.line;
    EXPECT_EQ(out[1], c.warning);
    all += c.line + "\n";
  }
  // Good values and empty ones say nothing; every bad one says its own line.
  Site("Port=8080\nSSLPort=0\nSessionTimeout=5\nSessionTrackingMethod=cookie\nExceptionDisplayMode=Alert\n"
       "RestrictIPs=TRUE\nComInitialization=None\nAppName=\n" + all);
  EXPECT_EQ(Start().size(), 1u);  // the first match wins: all good ones
  Site(all);
  EXPECT_EQ(Start().size(), 1u + std::size(cases) - 1);  // Port=abc hides Port=99999
}

TEST_F(StartupLogTest, AMissingPagesFolderOrDefaultPageIsAWarning) {
  struct Case {
    std::string settings, defaultPage, warning;
  } cases[] = {
      {"PagesDir=" + (dir / "nowhere").string() + "\n", "",
       "warning: the pages folder " + (dir / "nowhere").string() + " does not exist: sessions start on an empty page"},
      {"Port=5555\n", "", "warning: the settings name no PagesDir: sessions start on an empty page"},
      {"PagesDir=" + pages.string() + "\n", "Gone.pag",
       "warning: the default page " + (pages / "Gone.pag").string() + " does not exist: sessions get \"Data IO Error\""},
      {"PagesDir=" + pages.string() + "\n", "../Start.pag",
       "warning: DefaultPage.ini names \"../Start.pag\", which is not a file of the pages folder: sessions get "
       "\"Data IO Error\""},
      {"PagesDir=" + pages.string() + "\n", "\n",
       "warning: " + (pages / "DefaultPage.ini").string() + " names no page: sessions start on an empty page"},
  };
  fs::create_directories(pages);
  for (const auto& c : cases) {
    Write(system / "MardServer.ini", c.settings);
    Write(pages / "DefaultPage.ini", c.defaultPage);
    auto out = Start();
    ASSERT_EQ(out.size(), 2u) << c.warning;
    EXPECT_EQ(out[1], c.warning);
  }
  fs::remove(pages / "DefaultPage.ini");
  Write(system / "MardServer.ini", "PagesDir=" + pages.string() + "\n");
  auto out = Start();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1], "warning: " + (pages / "DefaultPage.ini").string() +
                        " does not exist: sessions start on an empty page");
}

TEST_F(StartupLogTest, ABrokenPageIsLoggedWithItsFileAndOffsetWhileTheBrowserHearsTheSameText) {
  Site("");
  // The page's header ends in the middle of its denial message.
  std::string bytes = *ReadWholeFile((pages / "Start.pag").string());
  Write(pages / "Start.pag", bytes.substr(0, 10));
  TIWApplication app("s", "127.0.0.1");
  SessionBinding bind(&app);
  lines.clear();
  app.SetMainForm(program.Forms()(app));
  app.MainForm()->OnCreate(*app.MainForm());
  EXPECT_EQ(app.TakeMessages(), std::vector<std::string>{"Data IO Error"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Data IO Error: " + (pages / "Start.pag").string() + " at offset 8: ", 0), 0u) << lines[0];
}

}  // namespace
