#include "designer/preview/preview_commands.h"

#include <gtest/gtest.h>

#include "designer/preview/fake_prompts.h"

namespace mardelle {
namespace {

using test::FakePrompts;

struct FakePages : PreviewPages {
  bool selected = true, isDefault = false, modified = false, defaultOk = true, saveOk = true;
  int madeDefault = 0, saves = 0;
  bool HasSelectedPage() const override { return selected; }
  bool SelectedIsDefault() const override { return isDefault; }
  bool MakeSelectedDefault() override {
    ++madeDefault;
    if (defaultOk) isDefault = true;
    return defaultOk;
  }
  bool Modified() const override { return modified; }
  bool Save() override {
    ++saves;
    return saveOk;
  }
};

struct FakeOpener : UrlOpener {
  std::vector<std::string> opened;
  void Open(const std::string& url) override { opened.push_back(url); }
};

TEST(PreviewCommands, StandAloneBeforeTheServerRunsOpensNothing) {
  FakePages pages;
  FakePrompts prompts;
  FakeOpener opener;
  PreviewStandAlone("", pages, prompts, opener);
  EXPECT_EQ(prompts.seen,
            std::vector<std::string>{"Server Information: The Server is Stopped, Start the Server First, and Try Again"});
  EXPECT_TRUE(opener.opened.empty());
}

TEST(PreviewCommands, QuestionsAndTheirAnswers) {
  struct Case {
    bool other;  // by other server
    bool isDefault, modified, saveOk;
    std::deque<PromptAnswer> answers;
    int madeDefault, saves;
    bool opens;
  };
  using A = PromptAnswer;
  const Case cases[] = {
      {false, false, false, true, {A::No}, 0, 0, true},
      {false, false, false, true, {A::Yes}, 1, 0, true},
      {false, false, false, true, {A::Cancel}, 0, 0, false},
      {false, true, true, true, {A::Cancel}, 0, 0, false},
      {false, true, true, false, {A::Yes}, 0, 1, true},  // opens whatever the save did
      {true, true, true, false, {A::Yes}, 0, 1, false},  // stops when the save failed
      {true, false, true, true, {A::Yes, A::Yes}, 1, 1, true},
      {true, false, false, true, {A::Cancel}, 0, 0, false},
  };
  for (const Case& c : cases) {
    FakePages pages;
    pages.isDefault = c.isDefault;
    pages.modified = c.modified;
    pages.saveOk = c.saveOk;
    FakePrompts prompts;
    prompts.answers = c.answers;
    FakeOpener opener;
    if (c.other)
      PreviewByOtherServer("http://example.test/mardelle", pages, prompts, opener);
    else
      PreviewStandAlone("http://localhost:8000", pages, prompts, opener);
    EXPECT_EQ(pages.madeDefault, c.madeDefault);
    EXPECT_EQ(pages.saves, c.saves);
    EXPECT_EQ(opener.opened.size(), c.opens ? 1u : 0u);
  }
}

TEST(PreviewCommands, TheQuestionsAreWordedPerCommand) {
  FakePages pages;
  pages.modified = true;
  FakePrompts prompts;
  prompts.answers = {PromptAnswer::No, PromptAnswer::No};
  FakeOpener opener;
  PreviewStandAlone("http://localhost:8000", pages, prompts, opener);
  EXPECT_EQ(prompts.seen, (std::vector<std::string>{"Confirm: Set Current Page Default?", "Confirm: Save Changes to File?"}));
  EXPECT_EQ(opener.opened, std::vector<std::string>{"http://localhost:8000"});

  prompts.seen.clear();
  prompts.answers = {PromptAnswer::No, PromptAnswer::No};
  PreviewByOtherServer("https://example.test/", pages, prompts, opener);
  EXPECT_EQ(prompts.seen, (std::vector<std::string>{"Confirm: Set current page default?", "Confirm: Save Changes to file?"}));
  EXPECT_EQ(opener.opened.back(), "https://example.test/");
}

TEST(PreviewCommands, OnlyWebAddressesAreLaunched) {
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "http://", "ftp://x", "http://a b",
                          "mailto:x@y"}) {
    FakePages pages;
    pages.modified = true;  // the refusal comes before the save question
    FakePrompts prompts;
    FakeOpener opener;
    PreviewByOtherServer(url, pages, prompts, opener);
    EXPECT_EQ(prompts.seen,
              std::vector<std::string>{"Preview: Invalid launch URL, see server settings for more information"})
        << url;
    EXPECT_TRUE(opener.opened.empty()) << url;
  }
  EXPECT_TRUE(IsLaunchableUrl("HTTP://server/app"));
  EXPECT_TRUE(IsLaunchableUrl("https://server:8443/"));
}

}  // namespace
}  // namespace mardelle
