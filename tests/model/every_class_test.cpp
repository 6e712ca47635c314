// A page holding every class: it saves and loads back to the same bytes, and
// a cut anywhere in it is one "Data IO Error".
#include <gtest/gtest.h>

#include <algorithm>

#include "every_class_page.h"
#include "test_box.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

std::string Save(const TMainWebForm& page) {
  std::optional<std::string> bytes = page.PageFileBytes();
  EXPECT_TRUE(bytes);
  return bytes.value_or("");
}

TEST(EveryClassPage, SavesLoadsAndSavesToTheSameBytes) {
  TMainWebForm page;
  int made = FillWithEveryClass(page, 40);
  ASSERT_GE(made, 36);
  std::string bytes = Save(page);
  TMainWebForm again;
  ASSERT_TRUE(again.LoadPageBytes(bytes));
  std::string second = Save(again);
  size_t at = std::mismatch(bytes.begin(), bytes.end(), second.begin(), second.end()).first - bytes.begin();
  EXPECT_EQ(at, bytes.size()) << "first difference at byte " << at << " of " << bytes.size() << ": ..."
                              << bytes.substr(at > 40 ? at - 40 : 0, 60) << "\n second: ..." << second.substr(at > 40 ? at - 40 : 0, 60);
  EXPECT_EQ(second.size(), bytes.size());
  for (int i = 0; i < page.ComponentCount(); ++i) {
    if (PageRecordClassOf(*page.Components(i))) {
      EXPECT_NE(again.FindComponentExact(page.Components(i)->Name()), nullptr) << page.Components(i)->Name();
    }
  }
}

TEST(EveryClassPage, EveryCutIsOneReport) {
  TIWApplication session("s", "127.0.0.1");
  TMainWebForm source;
  FillWithEveryClass(source, 40);
  std::string bytes = Save(source);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    TMainWebForm page(&session);
    EXPECT_FALSE(page.LoadPageBytes(std::string_view(bytes).substr(0, cut)));
    auto messages = session.TakeMessages();
    ASSERT_EQ(messages, std::vector<std::string>{"Data IO Error"}) << "cut at " << cut;
  }
}

}  // namespace
