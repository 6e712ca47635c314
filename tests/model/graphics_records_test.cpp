// Records of the rules, images, movies, rectangles, links, URLs, applets and timers.
#include <gtest/gtest.h>

#include <functional>

#include "model/page_model_context.h"
#include "model/objects/graphics_objects.h"
#include "model/page_handlers.h"
#include "record_fixture.h"
#include "test_box.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

const std::vector<RecordClassCase>& Tables() {
  static const std::vector<RecordClassCase> tables = {
      {7, "WebHRule", {"reserved string", "Align", "Cursor", "Height", "Hint", "Left", "Name", "ShowHint", "Tag",
                       "Top", "Visible", "Width", "ZIndex"}},
      {8, "WebImageFile", {"LinkPage", "reserved string", "reserved string", "Align", "AltText", "AutoSize",
                           "Confirmation", "Cursor", "DoSubmitValidation", "ExtraTagParams", "Height", "Hint",
                           "ImageFile", "Left", "Name", "ShowHint", "Tag", "Top", "UseBorder", "UseSize", "Visible",
                           "Width", "ZIndex"}},
      {9, "WebFlash", {"reserved string", "Align", "AutoPlay", "BGColor", "Cursor", "EnableMenu", "FlashFile",
                       "Height", "Hint", "Left", "Loop", "Name", "Quality", "SAlign", "Scale", "ShowHint",
                       "SWLiveConnect", "Tag", "Top", "Visible", "Width", "ZIndex"}},
      {10, "WebRectangle", {"reserved string", "Align", "Alignment", "Color", "Cursor", "Font", "Height", "Hint",
                            "Left", "Name", "ShowHint", "Text", "VAlign", "Tag", "Top", "Visible", "Width",
                            "ZIndex"}},
      {11, "WebLink", {"reserved string", "LinkPage", "Align", "Caption", "Color", "Cursor", "DoSubmitValidation",
                       "Enabled", "ExtraTagParams", "Font", "Height", "Hint", "Left", "Name", "ShowHint", "Tag",
                       "Top", "Visible", "Width", "ZIndex"}},
      {12, "WebURL", {"reserved string", "Align", "Caption", "Color", "Cursor", "Enabled", "ExtraTagParams",
                      "Font", "Height", "Hint", "Left", "Name", "ShowHint", "TargetOptions Height",
                      "TargetOptions Left", "TargetOptions Resizable", "TargetOptions Scrollbars",
                      "TargetOptions Toolbar", "TargetOptions Top", "TargetOptions Width",
                      "TargetOptions WindowName", "TerminateApp", "URL", "UseTarget", "Tag", "Top", "Visible",
                      "Width", "ZIndex"}},
      {13, "WebApplet", {"reserved string", "Align", "Alignment", "AltText", "AppletName", "Archive", "ClassFile",
                         "CodeBase", "Cursor", "Height", "Hint", "HorizSpace", "Left", "Name", "Params",
                         "VertSpace", "ShowHint", "Tag", "Top", "Visible", "Width", "ZIndex"}},
      {22, "WebTimer", {"LinkComponent", "reserved string", "Align", "Cursor", "Enabled", "Height", "Hint",
                        "Interval", "Left", "Name", "ShowHint", "Tag", "Top", "Visible", "Width", "ZIndex"}},
  };
  return tables;
}

class GraphicsRecordsTest : public RecordTest {
 protected:
  // The page's bytes after one object was set up on a designer page.
  template <class C>
  static std::string PageOf(const std::function<void(C&)>& setUp) {
    TMainWebForm source;
    auto* obj = new C(&source);
    obj->SetParent(&source);
    setUp(*obj);
    std::optional<std::string> bytes = source.PageFileBytes();
    EXPECT_TRUE(bytes);
    return bytes.value_or("");
  }
};

// Records the sender of each call of a handler of the context.
struct HandlerProbe {
  std::vector<std::string> senders;
  HandlerProbe(PageModelContext& context, PageHandler which) {
    context.PageHandlers[static_cast<size_t>(which)] = [this](TIWControl& sender, const std::string&) {
      senders.push_back(sender.Name());
    };
  }
};

TEST_F(GraphicsRecordsTest, LayoutsFollowTheRecordTables) {
  ExpectLayouts(Tables());
}

TEST_F(GraphicsRecordsTest, DistinctValuesReadAndWriteBackToTheSameBytes) {
  // A linked image takes the hand cursor; that case has a test of its own.
  ExpectRoundTrips(Tables(), [](const char* cls, const std::string& name, int seed) {
    return DistinctRecord(*FindRecordLayout(cls), name, seed, {"LinkPage"});
  });
}

TEST_F(GraphicsRecordsTest, EveryCutOfAPageWithEveryClassIsOneReport) {
  ExpectOneReportPerCut(UnnamedRecords(Tables()));
}

TEST_F(GraphicsRecordsTest, AnImageIsALinkOnlyWhenItNamesAPage) {
  struct Case {
    std::string linkPage;
    int16_t cursorRead;
    bool clickable;
  } cases[] = {{"", 0, false}, {"Orders", -21, true}};
  for (const auto& c : cases) {
    std::string bytes = PageOf<WebImageFile>([&](WebImageFile& o) {
      o.LinkPage = c.linkPage;
      o.Cursor = 0;
    });
    TMainWebForm page(&session);
    ASSERT_TRUE(page.LoadPageBytes(bytes));
    auto* image = static_cast<WebImageFile*>(page.Components(0));
    EXPECT_EQ(image->Cursor, c.cursorRead) << c.linkPage;
    EXPECT_EQ(image->HasEvent(), c.clickable) << c.linkPage;
    // Saved again, the hand cursor is what is stored.
    std::optional<std::string> again = page.PageFileBytes();
    ASSERT_TRUE(again);
    TMainWebForm reread(&session);
    ASSERT_TRUE(reread.LoadPageBytes(*again));
    EXPECT_EQ(static_cast<WebImageFile*>(reread.Components(0))->Cursor, c.cursorRead);
  }
  PageModelContext context;
  HandlerProbe probe(context, PageHandler::GotoLinkPage);
  TMainWebForm page(&session, &context);
  ASSERT_TRUE(page.LoadPageBytes(PageOf<WebImageFile>([](WebImageFile& o) { o.LinkPage = "Orders"; })));
  page.Components(0)->SetName("Picture");
  static_cast<TIWControl*>(page.Components(0))->FireEvent("");
  EXPECT_EQ(probe.senders, std::vector<std::string>{"Picture"});
}

TEST_F(GraphicsRecordsTest, LinksAndTimersAlwaysGetTheirHandler) {
  PageModelContext context;
  HandlerProbe gotoPage(context, PageHandler::GotoLinkPage);
  HandlerProbe refresh(context, PageHandler::TimerRefresh);
  TMainWebForm source;
  auto* link = new WebLink(&source);  // no LinkPage
  link->SetParent(&source);
  auto* timer = new WebTimer(&source);  // no LinkComponent
  timer->SetParent(&source);
  EXPECT_FALSE(link->HasEvent());  // made in the designer: no handler
  std::optional<std::string> bytes = source.PageFileBytes();
  ASSERT_TRUE(bytes);

  TMainWebForm page(&session, &context);
  ASSERT_TRUE(page.LoadPageBytes(*bytes));
  auto* readLink = static_cast<WebLink*>(page.Components(0));
  auto* readTimer = static_cast<WebTimer*>(page.Components(1));
  EXPECT_EQ(readLink->Name(), "Link1");
  EXPECT_EQ(readTimer->Name(), "Timer1");
  readLink->FireEvent("");
  readTimer->FireEvent("");
  EXPECT_EQ(gotoPage.senders, std::vector<std::string>{"Link1"});
  EXPECT_EQ(refresh.senders, std::vector<std::string>{"Timer1"});
}

TEST_F(GraphicsRecordsTest, FlashAlignmentIsTheMoviesNotTheControls) {
  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(PageOf<WebFlash>([](WebFlash& o) {
    o.FlashAlign = TFlashAlign::faBottom;
    o.Align = TAlign::alClient;  // not stored
  })));
  auto* flash = static_cast<WebFlash*>(page.Components(0));
  EXPECT_EQ(flash->FlashAlign, TFlashAlign::faBottom);
  EXPECT_EQ(flash->Align, TAlign::alNone);
}

TEST_F(GraphicsRecordsTest, TargetOptionsReadIntoTheExistingOptions) {
  TIWURLTarget target;
  target.Width = 400;
  target.Height = 300;
  target.Resizable = false;
  target.WindowName = "";
  target.Left = 7;
  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(PageOf<WebURL>([&](WebURL& o) { o.TargetOptions = target; })));
  EXPECT_EQ(static_cast<WebURL*>(page.Components(0))->TargetOptions, target);
}

TEST_F(GraphicsRecordsTest, EnumerationBytesPastTheirLastValueAreOneReport) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"flash Align", PageOf<WebFlash>([](WebFlash& o) { o.FlashAlign = static_cast<TFlashAlign>(5); })},
      {"flash Quality", PageOf<WebFlash>([](WebFlash& o) { o.Quality = static_cast<TFlashQuality>(6); })},
      {"flash SAlign", PageOf<WebFlash>([](WebFlash& o) { o.SAlign = static_cast<TFlashSAlign>(9); })},
      {"flash Scale", PageOf<WebFlash>([](WebFlash& o) { o.Scale = static_cast<TFlashScale>(4); })},
      {"rectangle Alignment",
       PageOf<WebRectangle>([](WebRectangle& o) { o.Alignment = static_cast<TRectangleAlignment>(3); })},
      {"rectangle VAlign", PageOf<WebRectangle>([](WebRectangle& o) { o.VAlign = static_cast<TRectangleVAlign>(4); })},
      {"applet Alignment", PageOf<WebApplet>([](WebApplet& o) { o.Alignment = static_cast<TAppletAlignment>(5); })},
      {"timer Align", PageOf<WebTimer>([](WebTimer& o) { o.Align = static_cast<TAlign>(7); })},
  };
  for (const auto& c : cases) {
    TMainWebForm page(&session);
    EXPECT_FALSE(page.LoadPageBytes(c.bytes)) << c.what;
    EXPECT_EQ(Reports(), 1u) << c.what;
    ASSERT_EQ(page.ComponentCount(), 1) << c.what;  // the object read so far stays, without a handler
    EXPECT_FALSE(static_cast<TIWControl*>(page.Components(0))->HasEvent()) << c.what;
  }
}

}  // namespace
