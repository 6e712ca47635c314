#include "designer/preview/preview_commands.h"

#include <gtest/gtest.h>

#include "designer/scripted_prompts.h"
#include "designer/url_opener.h"

namespace mardelle {
namespace {

using test::ScriptedPrompts;

struct FakePages : PreviewPages {
  bool selected = true, isDefault = false, modified = false, defaultOk = true, saveOk = true, offerGoesOn = true;
  int madeDefault = 0, saves = 0, offers = 0;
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
  bool OfferSave() override {
    ++offers;
    return offerGoesOn;
  }
};

struct FakeOpener : UrlOpener {
  std::vector<std::string> opened;
  bool works = true;  // what the desktop answers
  bool OpenAddress(const std::string& url) override {
    opened.push_back(url);
    return works;
  }
  bool OpenLocalFile(const std::string&) override { return false; }
};

TEST(PreviewCommands, StandAloneBeforeTheServerRunsOpensNothing) {
  FakePages pages;
  ScriptedPrompts prompts;
  FakeOpener opener;
  PreviewStandAlone("", pages, prompts, opener);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"The Server is Stopped, Start the Server First, and Try Again"});
  EXPECT_EQ(prompts.shown[0].caption, "Server Information");
  EXPECT_TRUE(opener.opened.empty());
}

TEST(PreviewCommands, QuestionsAndTheirAnswers) {
  struct Case {
    bool other;  // by other server
    bool isDefault, modified, saveOk, offerGoesOn;
    std::deque<PromptAnswer> answers;
    int madeDefault, saves;
    bool opens;
  };
  using A = PromptAnswer;
  const Case cases[] = {
      {false, false, false, true, true, {A::No}, 0, 0, true},
      {false, false, false, true, true, {A::Yes}, 1, 0, true},
      {false, false, false, true, true, {A::Cancel}, 0, 0, false},
      {false, true, true, true, true, {A::Cancel}, 0, 0, false},
      {false, true, true, false, true, {A::Yes}, 0, 1, true},  // opens whatever the save did
      {true, true, true, true, false, {}, 0, 0, false},         // the save question stopped it
      {true, false, true, true, true, {A::Yes}, 1, 0, true},
      {true, false, false, true, true, {A::Cancel}, 0, 0, false},
  };
  for (const Case& c : cases) {
    FakePages pages;
    pages.isDefault = c.isDefault;
    pages.modified = c.modified;
    pages.saveOk = c.saveOk;
    pages.offerGoesOn = c.offerGoesOn;
    ScriptedPrompts prompts;
    prompts.answers = c.answers;
    FakeOpener opener;
    if (c.other)
      PreviewByOtherServer("http://example.test/mardelle", pages, prompts, opener);
    else
      PreviewStandAlone("http://localhost:8000", pages, prompts, opener);
    EXPECT_EQ(pages.madeDefault, c.madeDefault);
    EXPECT_EQ(pages.saves, c.saves);
    EXPECT_EQ(opener.opened.size(), c.opens ? 1u : 0u);
    EXPECT_FALSE(prompts.unanswered);
  }
}

TEST(PreviewCommands, TheStandAloneQuestionsAreWordedItsOwnWay) {
  FakePages pages;
  pages.modified = true;
  ScriptedPrompts prompts;
  prompts.answers = {PromptAnswer::No, PromptAnswer::No};
  FakeOpener opener;
  PreviewStandAlone("http://localhost:8000", pages, prompts, opener);
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Set Current Page Default?", "Save Changes to File?"}));
  EXPECT_EQ(opener.opened, std::vector<std::string>{"http://localhost:8000"});

  prompts.shown.clear();
  prompts.answers = {PromptAnswer::No};
  PreviewByOtherServer("https://example.test/", pages, prompts, opener);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Set current page default?"});
  EXPECT_EQ(pages.offers, 1);
  EXPECT_EQ(opener.opened.back(), "https://example.test/");
}

TEST(PreviewCommands, ADesktopThatCannotOpenTheAddressIsToldWithTheAddress) {
  struct Case {
    bool other, works;
    std::vector<std::string> texts;
  };
  const std::string local = "http://127.0.0.1:8000/", launch = "https://example.test/app/";
  auto byHand = [](const std::string& url) {
    return "The desktop could not open the address.\n\nOpen it by hand in a browser:\n" + url;
  };
  const Case cases[] = {
      {false, true, {}},
      {false, false, {byHand(local)}},
      {true, true, {}},
      {true, false, {byHand(launch)}},
  };
  for (const Case& c : cases) {
    FakePages pages;
    pages.isDefault = true;
    ScriptedPrompts prompts;
    FakeOpener opener;
    opener.works = c.works;
    if (c.other)
      PreviewByOtherServer(launch, pages, prompts, opener);
    else
      PreviewStandAlone(local, pages, prompts, opener);
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(prompts.Texts(), c.texts) << c.other << c.works;
    for (const auto& s : prompts.shown) EXPECT_EQ(s.caption, "Preview");
  }
}

TEST(PreviewCommands, OnlyWebAddressesAreLaunched) {
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "http://", "ftp://x", "http://a b",
                          "mailto:x@y"}) {
    FakePages pages;
    pages.modified = true;  // the refusal comes before the save question
    ScriptedPrompts prompts;
    FakeOpener opener;
    PreviewByOtherServer(url, pages, prompts, opener);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Invalid launch URL, see server settings for more information"})
        << url;
    EXPECT_EQ(pages.offers, 0) << url;
    EXPECT_TRUE(opener.opened.empty()) << url;
  }
  EXPECT_TRUE(IsLaunchableUrl("HTTP://server/app"));
  EXPECT_TRUE(IsLaunchableUrl("https://server:8443/"));
}

}  // namespace
}  // namespace mardelle
