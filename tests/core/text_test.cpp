#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/convert.h"
#include "core/settings_file.h"
#include "core/text_lines.h"

namespace mardelle {
namespace {

using Lines = std::vector<std::string>;

TEST(SettingsLookupTest, Table) {
  struct Case {
    Lines lines;
    std::string key, expected;
  };
  const Case cases[] = {
      {{"Port =1"}, "Port", ""},  // the blank belongs to the name
      {{"Port =1"}, "Port ", "1"},
      {{"port=1"}, "Port", "1"},
      {{"AppName=First", "AppName=Second"}, "AppName", "First"},
      {{"Title= x "}, "Title", " x "},
      {{"Port", "Port=2"}, "Port", "2"},  // a line without "=" is skipped
      {{"URL=a=b"}, "URL", "a=b"},
      {{"URL=a=b"}, "URL=a", ""},
      {{"Port=1"}, "SSLPort", ""},
      {{"Port="}, "Port", ""},
      {{}, "Port", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LookupSetting(c.lines, c.key), c.expected) << "key \"" << c.key << "\"";
}

TEST(SplitLinesTest, Table) {
  struct Case {
    std::string text;
    Lines expected;
  };
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n", {"a"}},
      {"", {}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\n\r", {"", ""}},  // LF then a lone CR: two empty lines
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.expected) << testing::PrintToString(c.text);
    // The compact list splits alike, and gives the same lines back.
    TextLines lines = TextLines::Parse(c.text);
    EXPECT_EQ(lines.ToVector(), c.expected) << testing::PrintToString(c.text);
    EXPECT_EQ(lines.size(), c.expected.size());
    EXPECT_EQ(lines.CrLf(), JoinLinesCrLf(c.expected));
    EXPECT_TRUE(lines == TextLines(c.expected));
  }
}

// A line given with line ends in it becomes what a save and a load make of it.
TEST(TextLinesTest, PushBackSplitsAsTheFileWould) {
  for (const std::string line : {"", "a", "a\nb", "a\n", "\r\n", "a\r"}) {
    TextLines lines;
    lines.push_back(line);
    EXPECT_EQ(lines.ToVector(), SplitLines(JoinLinesCrLf({line}))) << testing::PrintToString(line);
  }
  TextLines lines{"x", "", "y"};
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "y");
  EXPECT_EQ(lines.front(), "x");
}

// A text of nothing but line ends, the worst case for a string per line
// (32 bytes each), costs about its own size.
TEST(TextLinesTest, ALongTextOfLineEndsCostsAboutItsSize) {
  const std::string text(size_t{16} << 20, '\n');
  TextLines lines = TextLines::Parse(text);
  EXPECT_EQ(lines.size(), text.size());
  EXPECT_LE(lines.Text().capacity(), text.size() + 64);
  EXPECT_EQ(lines.CrLf().size(), 2 * text.size());
}

TEST(ConvertTest, TryParseIntAccepts) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  const Case cases[] = {
      {"5555", 5555},      {"  12", 12},          {"-7", -7},
      {"+7", 7},           {"$1F", 31},           {"x1f", 31},
      {"0X1F", 31},        {"-$10", -16},         {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN}, {"$FFFFFFFF", -1},
  };
  for (const auto& c : cases) {
    int32_t out = 12345;
    EXPECT_TRUE(TryParseInt(c.text, out)) << c.text;
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(ConvertTest, TryParseIntRefusesAndLeavesOutAlone) {
  for (const char* text :
       {"", " ", "12 ", "1a", "2147483648", "-2147483649", "$", "0x", "abc", "1.5", "$100000000", "- 1",
        "\t1"}) {
    int32_t out = 77;
    EXPECT_FALSE(TryParseInt(text, out)) << '"' << text << '"';
    EXPECT_EQ(out, 77) << text;
  }
}

TEST(ConvertTest, TryParseBool) {
  struct Case {
    const char* text;
    bool ok, value;
  };
  const Case cases[] = {
      {"true", true, true}, {"TRUE", true, true},   {"False", true, false}, {"fAlSe", true, false},
      {"yes", false, false}, {"1", false, false},   {" true", false, false}, {"", false, false},
  };
  for (const auto& c : cases) {
    bool out = !c.value;
    if (!c.ok) out = true;
    EXPECT_EQ(TryParseBool(c.text, out), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(out, c.value) << c.text;
    else EXPECT_TRUE(out) << c.text;  // untouched
  }
}

// Spaces and control characters go at both ends, nothing inside.
TEST(TextTest, Trim) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"   ", ""}, {" a ", "a"}, {"\t\r\nQuery1 \r\n", "Query1"}, {"a b", "a b"}, {"\x01x\x1f", "x"},
      {"\xc3\xa9 ", "\xc3\xa9"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Trim(in), out) << in;
}

}  // namespace
}  // namespace mardelle
