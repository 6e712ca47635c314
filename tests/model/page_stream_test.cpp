#include <algorithm>
#include <gtest/gtest.h>

#include "model/data_io_error.h"
#include "model/page_stream.h"
#include "model/main_web_form.h"
#include "model/page_model_context.h"
#include "test_box.h"
#include "web/app_form.h"
#include "web/application.h"

namespace mardelle {
namespace {


TEST(PageStream, IntegersAreLittleEndian) {
  PageWriter w;
  w.WriteInt32(0x0131A35F);
  w.WriteInt16(-2);
  w.WriteByte(0xAB);
  EXPECT_EQ(w.Bytes(), std::string("\x5F\xA3\x31\x01\xFE\xFF\xAB", 7));

  PageReader r(w.Bytes());
  EXPECT_EQ(r.ReadInt32(), 0x0131A35F);
  EXPECT_EQ(r.ReadInt16(), -2);
  EXPECT_EQ(r.ReadByte(), 0xAB);
  EXPECT_EQ(r.Left(), 0u);
}

TEST(PageStream, ExtremeValuesRoundTrip) {
  PageWriter w;
  w.WriteInt32(INT32_MIN);
  w.WriteInt32(INT32_MAX);
  w.WriteInt16(INT16_MIN);
  w.WriteInt16(INT16_MAX);
  PageReader r(w.Bytes());
  EXPECT_EQ(r.ReadInt32(), INT32_MIN);
  EXPECT_EQ(r.ReadInt32(), INT32_MAX);
  EXPECT_EQ(r.ReadInt16(), INT16_MIN);
  EXPECT_EQ(r.ReadInt16(), INT16_MAX);
}

TEST(PageStream, StringIsCountThenBytes) {
  PageWriter w;
  w.WriteString("");
  w.WriteString(std::string("a\0b", 3));
  EXPECT_EQ(w.Bytes(), std::string("\0\0\0\0\3\0\0\0a\0b", 11));
  PageReader r(w.Bytes());
  EXPECT_EQ(r.ReadString(), "");
  EXPECT_EQ(r.ReadString(), std::string("a\0b", 3));
}

TEST(PageStream, BadStringCountFailsWithoutConsumingText) {
  struct Case {
    const char* what;
    int32_t count;
    std::string tail;
  };
  const Case cases[] = {
      {"negative", -1, "abc"},
      {"larger than what is left", 4, "abc"},
      {"huge", INT32_MAX, "abc"},
      {"minimum", INT32_MIN, ""},
  };
  for (const auto& c : cases) {
    PageWriter w;
    w.WriteInt32(c.count);
    std::string bytes = w.Bytes() + c.tail;
    PageReader r(bytes);
    EXPECT_THROW(r.ReadString(), PageStreamError) << c.what;
    EXPECT_EQ(r.Left(), c.tail.size()) << c.what;
  }
}

// A count is checked against what the bytes left can hold before any entry
// is read, so a forged count never sizes an allocation.
TEST(PageStream, CountLargerThanTheBytesLeftCanHoldFails) {
  struct Case {
    int32_t count;
    size_t minBytes, left;
    bool fits;
  };
  const Case cases[] = {
      // Within the bytes left, but more entries than they hold.
      {3, 4, 12, true}, {4, 4, 12, false}, {12, 1, 12, true}, {13, 1, 12, false},
      {0, 19, 0, true}, {1, 19, 18, false},
      // Counts whose bytes would pass 32 bits.
      {INT32_MAX, 1, 12, false}, {0x40000000, 4, 16, false},
      // A count below zero reads no entries, like a count of zero.
      {-1, 1, 12, true}, {INT32_MIN, 1, 0, true},
      // Entries of no fixed size are bounded as each is read.
      {1000, 0, 0, true},
  };
  for (const Case& c : cases) {
    PageWriter w;
    w.WriteInt32(c.count);
    const std::string bytes = w.Bytes() + std::string(c.left, '\0');
    PageReader r(bytes);
    const std::string what = std::to_string(c.count) + " of " + std::to_string(c.minBytes) + " bytes, " +
                             std::to_string(c.left) + " left";
    if (c.fits) {
      EXPECT_EQ(r.ReadCount(c.minBytes, "column"), std::max(c.count, 0)) << what;
      continue;
    }
    try {
      r.ReadCount(c.minBytes, "column");
      ADD_FAILURE() << what << " was accepted";
    } catch (const PageStreamError& e) {
      EXPECT_EQ(std::string(e.what()),
                "The column count " + std::to_string(c.count) + " at byte 0 does not fit the stream.")
          << what;
    }
  }
}

TEST(PageStream, ShortFixedItemsFail) {
  std::string three("\1\2\3", 3);
  PageReader a(three);
  EXPECT_THROW(a.ReadInt32(), PageStreamError);
  PageReader b(std::string_view("\1", 1));
  EXPECT_THROW(b.ReadInt16(), PageStreamError);
  PageReader c(std::string_view{});
  EXPECT_THROW(c.ReadByte(), PageStreamError);
}

TEST(PageStream, BooleanAndSetBytesAreChecked) {
  struct Case {
    uint8_t byte;
    bool boolOk;
    bool setOk;  // within a 4-bit set
  };
  const Case cases[] = {{0, true, true}, {1, true, true}, {2, false, true},
                        {15, false, true}, {16, false, false}, {255, false, false}};
  for (const auto& c : cases) {
    std::string b(1, static_cast<char>(c.byte));
    PageReader r1(b);
    if (c.boolOk) {
      EXPECT_EQ(r1.ReadBool(), c.byte == 1);
    } else {
      EXPECT_THROW(r1.ReadBool(), PageStreamError) << int(c.byte);
    }
    PageReader r2(b);
    if (c.setOk) {
      EXPECT_EQ(r2.ReadSet(0x0F), c.byte);
    } else {
      EXPECT_THROW(r2.ReadSet(0x0F), PageStreamError) << int(c.byte);
    }
  }
}

TEST(PageStream, TextIsLinesWithCrLfAndReadsAnyLineEnd) {
  PageWriter w;
  w.WriteText({"one", "", "three"});
  w.WriteText({});
  PageReader r(w.Bytes());
  EXPECT_EQ(r.ReadString(), "one\r\n\r\nthree\r\n");
  EXPECT_EQ(r.ReadString(), "");

  PageWriter mixed;
  mixed.WriteString("a\rb\nc\r\nd");
  PageReader r2(mixed.Bytes());
  EXPECT_EQ(r2.ReadText(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(PageStream, FontAndFileReferenceRoundTrip) {
  TIWFont f;
  f.SetColor(0x00123456);
  f.CSSStyle = "big";
  f.Enabled = false;
  f.SetFontName("Verdana");
  f.SetSize(14);
  f.SetStyle(fsBold | fsStrikeOut);
  TIWFileReference ref{"a.png", "http://x/a.png"};
  PageWriter w;
  w.WriteFont(f);
  w.WriteFileReference(ref);
  // Color, CSSStyle, Enabled, FontName, Size, Style; Filename, URL.
  EXPECT_EQ(w.Bytes().size(), 4u + (4 + 3) + 1 + (4 + 7) + 4 + 1 + (4 + 5) + (4 + 14));
  PageReader r(w.Bytes());
  TIWFont g;
  r.ReadFont(g);
  EXPECT_EQ(g, f);
  EXPECT_EQ(r.ReadFileReference(), ref);
}

TEST(PageStream, FailedFontReadLeavesFontAlone) {
  TIWFont f;
  f.SetStyle(fsItalic);
  PageWriter w;
  w.WriteFont(f);
  std::string bytes = w.Bytes();
  bytes.back() = 0x10;  // a style bit that does not exist
  TIWFont target;
  target.SetFontName("Kept");
  PageReader r(bytes);
  EXPECT_THROW(r.ReadFont(target), PageStreamError);
  EXPECT_EQ(target.FontName(), "Kept");
}

class DataIOReport : public ::testing::Test {
 protected:
  TIWApplication session{"s1", "127.0.0.1"};
  PageModelContext server = test::ServerPageContext();
  TMainWebForm form{&session, &server};
  TMainWebForm designerPage;  // the designer's own page has no session
};

TEST_F(DataIOReport, GoesToTheSessionInAServer) {
  ReportDataIOError(&form);
  EXPECT_EQ(session.TakeMessages(), std::vector<std::string>{"Data IO Error"});
}

TEST_F(DataIOReport, GoesToTheDesignerMessageBoxWithAHost) {
  std::vector<std::pair<std::string, std::string>> boxes;
  PageModelContext designer;
  designer.DesignerForm = true;
  designer.DesignerMessageBox = [&](const std::string& t, const std::string& c) { boxes.emplace_back(t, c); };
  TMainWebForm page(nullptr, &designer);
  ReportDataIOError(&page);
  // A page of the designer's preview server tells its own browser: its
  // session runs on a server thread, which must not open a window.
  TMainWebForm preview(&session, &designer);
  ReportDataIOError(&preview);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Data IO Error");
  EXPECT_EQ(boxes[0].second, "Error");
  EXPECT_EQ(session.TakeMessages(), std::vector<std::string>{"Data IO Error"});
}

TEST_F(DataIOReport, NothingWithNeither) {
  ReportDataIOError(&designerPage);
  EXPECT_TRUE(session.TakeMessages().empty());
}

TEST_F(DataIOReport, BoolInterfacesReportEachFailureOnce) {
  std::string s;
  TIWFont f;
  EXPECT_FALSE(ReadStreamString(nullptr, s));
  EXPECT_FALSE(ReadIWFont(nullptr, f));
  EXPECT_FALSE(WriteIWFont(nullptr, f));
  EXPECT_FALSE(WriteStreamString(nullptr, "x"));
  EXPECT_TRUE(session.TakeMessages().empty()) << "no stream is not a stream failure";

  PageWriter w(&form);
  ASSERT_TRUE(WriteStreamString(&w, "hello"));
  ASSERT_TRUE(WriteIWFont(&w, f));
  std::string bytes = w.Bytes();
  PageReader ok(bytes, &form);
  TIWFont g;
  EXPECT_TRUE(ReadStreamString(&ok, s));
  EXPECT_EQ(s, "hello");
  EXPECT_TRUE(ReadIWFont(&ok, g));
  EXPECT_EQ(g, f);
  EXPECT_TRUE(session.TakeMessages().empty());

  PageReader shortString(std::string_view(bytes).substr(0, 6), &form);
  EXPECT_FALSE(ReadStreamString(&shortString, s));
  EXPECT_EQ(session.TakeMessages().size(), 1u);
  PageReader shortFont(std::string_view(bytes).substr(9, 10), &form);
  EXPECT_FALSE(ReadIWFont(&shortFont, g));
  EXPECT_EQ(session.TakeMessages().size(), 1u);
}

}  // namespace
}  // namespace mardelle
