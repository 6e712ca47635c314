#include "designer/preview/deployment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "designer/scripted_prompts.h"

namespace mardelle {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompts;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }


class DeploymentTest : public ::testing::Test {
 public:
  void SetUp() override {
    root = fs::temp_directory_path() / ("deploy-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    app = root / "app";
    target = root / "target";
    fs::create_directories(app / "files");
    fs::create_directories(target);
    Write(app / "files" / "logo.png", "png bytes");
    Write(app / "files" / "README", "no dot in this name");
    Write(app / "files" / ".hidden", "not deployed");
    fs::create_directories(app / "files" / "sub");
    Write(app / "MardDSO.so", "apache module");
    Write(app / "MardIIS.so", "extension module");
  }
  void TearDown() override { fs::remove_all(root); }
  bool Run() {
    return Deploy({app.string(), target.string()}, [this] { return ++offers, goOn; }, prompts);
  }
  std::string Last() const { return prompts.shown.back().caption + ": " + prompts.shown.back().text; }

  fs::path root, app, target;
  int offers = 0;
  bool goOn = true;
  ScriptedPrompts prompts;
};

TEST_F(DeploymentTest, CopiesFilesEveryTimeAndModulesOnlyOnce) {
  ASSERT_TRUE(Run());
  EXPECT_EQ(Last(), "Deploy: Deployment finished");
  EXPECT_EQ(Read(target / "files" / "logo.png"), "png bytes");
  EXPECT_EQ(Read(target / "files" / "README"), "no dot in this name");
  EXPECT_FALSE(fs::exists(target / "files" / ".hidden"));
  EXPECT_FALSE(fs::exists(target / "files" / "sub"));
  EXPECT_EQ(Read(target / "MardDSO.so"), "apache module");

  Write(app / "files" / "logo.png", "new png");
  Write(app / "MardDSO.so", "rebuilt module");
  Write(target / "MardIIS.so", "the server's own module");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Read(target / "files" / "logo.png"), "new png");
  EXPECT_EQ(Read(target / "MardDSO.so"), "apache module");
  EXPECT_EQ(Read(target / "MardIIS.so"), "the server's own module");
}

TEST_F(DeploymentTest, IntoTheDesignersOwnFolderLeavesEverySourceIntact) {
  fs::path link = root / "link-to-app";
  fs::create_directory_symlink(app, link);
  for (const fs::path& into : {app, link}) {
    ASSERT_TRUE(Deploy({app.string(), into.string()}, [] { return true; }, prompts)) << into;
    EXPECT_EQ(Read(app / "files" / "logo.png"), "png bytes");
    EXPECT_EQ(Read(app / "MardDSO.so"), "apache module");
    EXPECT_EQ(Read(app / "MardIIS.so"), "extension module");
  }
}

TEST_F(DeploymentTest, RefusalsStopBeforeCopying) {
  struct Case {
    const char* what;
    std::function<void(DeploymentTest&)> arrange;
    std::string message;
  };
  const Case cases[] = {
      {"empty path", [](DeploymentTest& t) { t.target = ""; },
       "Deploy: Invalid deployment path, see server settings for more information"},
      {"missing path", [](DeploymentTest& t) { t.target = t.root / "nowhere"; },
       "Deploy: Invalid deployment path, see server settings for more information"},
      {"files is a file", [](DeploymentTest& t) { Write(t.target / "files", "x"); },
       "Deploy: Create files directories error, deployment failed"},
      {"no files folder", [](DeploymentTest& t) { fs::remove_all(t.app / "files"); }, "Error: Load files error"},
      {"module missing", [](DeploymentTest& t) { fs::remove(t.app / "MardDSO.so"); }, "Error: Copy files error"},
  };
  for (const Case& c : cases) {
    SetUp();
    prompts.shown.clear();
    c.arrange(*this);
    EXPECT_FALSE(Run()) << c.what;
    ASSERT_FALSE(prompts.shown.empty()) << c.what;
    EXPECT_EQ(Last(), c.message) << c.what;
  }
}

TEST_F(DeploymentTest, StopsWhenTheSaveQuestionSaysSo) {
  goOn = false;
  EXPECT_FALSE(Run());
  EXPECT_EQ(offers, 1);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_FALSE(fs::exists(target / "files"));
}

}  // namespace
}  // namespace mardelle
