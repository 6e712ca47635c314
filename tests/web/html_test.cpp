#include <gtest/gtest.h>

#include <string>

#include "web/color.h"
#include "web/html.h"

namespace mardelle {
namespace {

TEST(HtmlTest, TextAndAttrEscapeMarkup) {
  const std::string in = "a&b<c>d\"e'f";
  const std::string out = "a&amp;b&lt;c&gt;d&quot;e&#39;f";
  EXPECT_EQ(HtmlText(in), out);
  EXPECT_EQ(HtmlAttr(in), out);
  EXPECT_EQ(HtmlText("&amp;"), "&amp;amp;");  // escaped again, not trusted

  HtmlWriter w;
  w.Raw("<input");
  w.Attr("value", "\" onclick=\"x");
  EXPECT_EQ(w.Str(), "<input value=\"&quot; onclick=&quot;x\"");
}

TEST(HtmlTest, AppendedTextKeepsWhatIsThereAndEscapesEveryRun) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"<b>", "&lt;b&gt;"},
      {"&&", "&amp;&amp;"},
      {std::string("a\0b", 3), "ab"},
      {std::string("\0", 1), ""},
      {"x\"'y", "x&quot;&#39;y"},
  };
  for (const auto& c : cases) {
    std::string out = "pre:";
    AppendHtmlText(out, c.in);
    EXPECT_EQ(out, "pre:" + c.out) << c.in;
    EXPECT_EQ(HtmlText(c.in), c.out) << c.in;
  }
  HtmlWriter w;
  w.Raw("<p>");
  w.Text("1 < 2 & 3");
  EXPECT_EQ(w.Str(), "<p>1 &lt; 2 &amp; 3");
}

TEST(HtmlTest, TextIsEscapedAlikeWhereverItsMarkupFalls) {
  // Long plain runs are read in blocks: a character to escape at any place,
  // in texts of any length, comes out as one character at a time would.
  auto oneByOne = [](const std::string& s) {
    std::string o;
    for (char c : s) {
      switch (c) {
        case '&': o += "&amp;"; break;
        case '<': o += "&lt;"; break;
        case '>': o += "&gt;"; break;
        case '"': o += "&quot;"; break;
        case '\'': o += "&#39;"; break;
        case '\0': break;
        default: o += c;
      }
    }
    return o;
  };
  for (char special : std::string("&<>\"'\0", 6)) {
    for (size_t size = 1; size <= 40; ++size) {
      for (size_t at = 0; at < size; ++at) {
        std::string in(size, 'a');
        in[at] = special;
        if (at + 9 < size) in[at + 9] = special;
        EXPECT_EQ(HtmlText(in), oneByOne(in)) << size << " " << at;
      }
    }
  }
  EXPECT_EQ(HtmlText(std::string(100, 'x')), std::string(100, 'x'));
}

TEST(HtmlTest, PlainTextIsWhatReadsTheSameEscaped) {
  static_assert(IsPlainHtml("First"));
  static_assert(IsPlainHtml("width:24px;height:24px;"));
  static_assert(!IsPlainHtml("|<"));
  static_assert(!IsPlainHtml(std::string_view("a\0b", 3)));
  for (int c = 0; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    EXPECT_EQ(IsPlainHtml(one), HtmlText(one) == one) << c;
  }
  HtmlWriter w;
  w.EscapedAttr("title", HtmlAttr("a<b"));
  EXPECT_EQ(w.Str(), " title=\"a&lt;b\"");
}

TEST(HtmlTest, JsStringCannotLeaveItsQuotesOrScript) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"one\ntwo\r", "\"one\\ntwo\\r\""},
      {"it's", "\"it\\u0027s\""},
      {"</script>", "\"\\u003c/script\\u003e\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsString(c.in), c.out) << c.in;

  std::string js = JsString("x</script><script>alert(1)</script>\n\"");
  EXPECT_EQ(js.find("</"), std::string::npos);
  EXPECT_EQ(js.find('\n'), std::string::npos);
  // Every quote inside the literal is escaped.
  for (size_t i = 1; i + 1 < js.size(); ++i) {
    if (js[i] == '"') {
      EXPECT_EQ(js[i - 1], '\\') << js;
    }
  }
}

TEST(HtmlTest, UrlComponentEncodesReservedCharacters) {
  EXPECT_EQ(UrlComponent("a/b c?d"), "a%2Fb%20c%3Fd");
  EXPECT_EQ(UrlComponent("&=#%"), "%26%3D%23%25");
  EXPECT_EQ(UrlComponent("Page-1_x.~"), "Page-1_x.~");
  EXPECT_EQ(UrlComponent("\xC3\xA9"), "%C3%A9");
}

TEST(ColorTest, ColorToCss) {
  struct Case {
    uint32_t color;
    std::string css;
  };
  const Case cases[] = {
      {0x000000FF, "#ff0000"},  // 0x00BBGGRR: red in the low byte
      {0x0000FF00, "#00ff00"},
      {0x00FF0000, "#0000ff"},
      {0x00123456, "#563412"},
      {0x00000000, "#000000"},
      {0x1FFFFFFF, ""},         // clNone
      {0xFF000005, "#ffffff"},  // system colour: window
      {0xFF000008, "#000000"},  // system colour: window text
      {0xFF0000FF, ""},         // no such system colour
      {0x01000000, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColorToCss(static_cast<int32_t>(c.color)), c.css) << std::hex << c.color;
}

}  // namespace
}  // namespace mardelle
