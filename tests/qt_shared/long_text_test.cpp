// Long texts cut to what can show: on whole UTF-8 characters, and no further
// than the clip can reach.
#include "qt_shared/long_text.h"

#include <gtest/gtest.h>

#include <string>

namespace mardelle {
namespace {

TEST(LongText, PrefixesEndOnWholeCharacters) {
  struct Case {
    std::string text;
    size_t bytes;
    std::string prefix;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"a\xC3\xA9z", 2, "a"},                 // é is two bytes
      {"a\xC3\xA9z", 3, "a\xC3\xA9"},
      {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},  // € is three
      {"", 4, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Prefix(c.text, c.bytes), c.prefix) << c.text << " " << c.bytes;
}

TEST(LongText, ShownTextReachesTheClipAndNoFurther) {
  std::string text(1'000'000, 'i');
  EXPECT_EQ(ShownText(text, 0, 100).size(), 8 * 100 + 64u);
  EXPECT_EQ(ShownText(text, 100, 100).size(), 0u);
  EXPECT_EQ(ShownText(text, -2'000'000'000, 100).size(), kLongestShownBytes);
  EXPECT_EQ(ShownText("short", 0, 100), "short");
}

}  // namespace
}  // namespace mardelle
