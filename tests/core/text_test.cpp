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
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.expected) << testing::PrintToString(c.text);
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
