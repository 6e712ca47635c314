// Records of the rules, images, movies, rectangles, links, URLs, applets and
// timers, item by item in record order.
#include "model/objects/graphics_objects.h"
#include "model/page_handlers.h"
#include "model/records/record_class.h"

namespace mardelle {

namespace {

constexpr uint8_t kLastAlign = static_cast<uint8_t>(TAlign::alCustom);
constexpr int16_t kHandPointCursor = -21;

template <class E>
constexpr uint8_t Last(E e) {
  return static_cast<uint8_t>(e);
}

void RegisterHRule() {
  LayoutBuilder<WebHRule> b;
  b.String("reserved string", &WebHRule::ReservedString)
      .Enum("Align", &WebHRule::Align, kLastAlign)
      .Int16("Cursor", &WebHRule::Cursor)
      .Int32("Height", &WebHRule::Height)
      .String("Hint", &WebHRule::Hint)
      .Int32("Left", &WebHRule::Left)
      .Name()
      .Bool("ShowHint", &WebHRule::ShowHint)
      .Tag()
      .Int32("Top", &WebHRule::Top)
      .Bool("Visible", &WebHRule::Visible)
      .Int32("Width", &WebHRule::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterImageFile() {
  LayoutBuilder<WebImageFile> b;
  b.String("LinkPage", &WebImageFile::LinkPage)
      .String("reserved string", &WebImageFile::ReservedString1)
      .String("reserved string", &WebImageFile::ReservedString2)
      .Enum("Align", &WebImageFile::Align, kLastAlign)
      .String("AltText", &WebImageFile::AltText)
      .Bool("AutoSize", &WebImageFile::AutoSize)
      .String("Confirmation", &WebImageFile::Confirmation)
      .Int16("Cursor", &WebImageFile::Cursor)
      .Bool("DoSubmitValidation", &WebImageFile::DoSubmitValidation)
      .Text("ExtraTagParams", &WebImageFile::ExtraTagParams)
      .Int32("Height", &WebImageFile::Height)
      .String("Hint", &WebImageFile::Hint)
      .FileRef("ImageFile", &WebImageFile::ImageFile)
      .Int32("Left", &WebImageFile::Left)
      .Name()
      .Bool("ShowHint", &WebImageFile::ShowHint)
      .Tag()
      .Int32("Top", &WebImageFile::Top)
      .Bool("UseBorder", &WebImageFile::UseBorder)
      .Bool("UseSize", &WebImageFile::UseSize)
      .Bool("Visible", &WebImageFile::Visible)
      .Int32("Width", &WebImageFile::Width)
      .ZIndex()
      // Only an image that names a page is a link, and then it looks like one.
      .AfterRead([](WebImageFile& o) {
        if (o.LinkPage.empty()) return;
        o.OnClick = BindPageHandler(PageHandler::GotoLinkPage);
        o.Cursor = kHandPointCursor;
      });
  RegisterRecordClass(true, b);
}

void RegisterFlash() {
  LayoutBuilder<WebFlash> b;
  b.String("reserved string", &WebFlash::ReservedString)
      .Enum("Align", &WebFlash::FlashAlign, Last(TFlashAlign::faBottom))
      .Bool("AutoPlay", &WebFlash::AutoPlay)
      .Int32("BGColor", &WebFlash::BGColor)
      .Int16("Cursor", &WebFlash::Cursor)
      .Bool("EnableMenu", &WebFlash::EnableMenu)
      .FileRef("FlashFile", &WebFlash::FlashFile)
      .Int32("Height", &WebFlash::Height)
      .String("Hint", &WebFlash::Hint)
      .Int32("Left", &WebFlash::Left)
      .Bool("Loop", &WebFlash::Loop)
      .Name()
      .Enum("Quality", &WebFlash::Quality, Last(TFlashQuality::fqBest))
      .Enum("SAlign", &WebFlash::SAlign, Last(TFlashSAlign::fsBottomRight))
      .Enum("Scale", &WebFlash::Scale, Last(TFlashScale::fsExactFit))
      .Bool("ShowHint", &WebFlash::ShowHint)
      .Bool("SWLiveConnect", &WebFlash::SWLiveConnect)
      .Tag()
      .Int32("Top", &WebFlash::Top)
      .Bool("Visible", &WebFlash::Visible)
      .Int32("Width", &WebFlash::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterRectangle() {
  LayoutBuilder<WebRectangle> b;
  b.String("reserved string", &WebRectangle::ReservedString)
      .Enum("Align", &WebRectangle::Align, kLastAlign)
      .Enum("Alignment", &WebRectangle::Alignment, Last(TRectangleAlignment::taCenter))
      .Int32("Color", &WebRectangle::Color)
      .Int16("Cursor", &WebRectangle::Cursor)
      .Font("Font", &WebRectangle::Font)
      .Int32("Height", &WebRectangle::Height)
      .String("Hint", &WebRectangle::Hint)
      .Int32("Left", &WebRectangle::Left)
      .Name()
      .Bool("ShowHint", &WebRectangle::ShowHint)
      .String("Text", &WebRectangle::Text)
      .Enum("VAlign", &WebRectangle::VAlign, Last(TRectangleVAlign::vaBaseline))
      .Tag()
      .Int32("Top", &WebRectangle::Top)
      .Bool("Visible", &WebRectangle::Visible)
      .Int32("Width", &WebRectangle::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterLink() {
  LayoutBuilder<WebLink> b;
  b.String("reserved string", &WebLink::ReservedString)
      .String("LinkPage", &WebLink::LinkPage)
      .Enum("Align", &WebLink::Align, kLastAlign)
      .String("Caption", &WebLink::Caption)
      .Int32("Color", &WebLink::Color)
      .Int16("Cursor", &WebLink::Cursor)
      .Bool("DoSubmitValidation", &WebLink::DoSubmitValidation)
      .Bool("Enabled", &WebLink::Enabled)
      .Text("ExtraTagParams", &WebLink::ExtraTagParams)
      .Font("Font", &WebLink::Font)
      .Int32("Height", &WebLink::Height)
      .String("Hint", &WebLink::Hint)
      .Int32("Left", &WebLink::Left)
      .Name()
      .Bool("ShowHint", &WebLink::ShowHint)
      .Tag()
      .Int32("Top", &WebLink::Top)
      .Bool("Visible", &WebLink::Visible)
      .Int32("Width", &WebLink::Width)
      .ZIndex()
      // Every link clicks through; an empty LinkPage makes the click do nothing.
      .AfterRead([](WebLink& o) { o.OnClick = BindPageHandler(PageHandler::GotoLinkPage); });
  RegisterRecordClass(true, b);
}

void RegisterURL() {
  using T = TIWURLTarget;
  LayoutBuilder<WebURL> b;
  auto targetInt = [&b](const char* name, int32_t T::*m) {
    b.Int32(std::string("TargetOptions ") + name, [m](const WebURL& o) { return o.TargetOptions.*m; },
            [m](WebURL& o, int32_t v) { o.TargetOptions.*m = v; });
  };
  auto targetBool = [&b](const char* name, bool T::*m) {
    b.Bool(std::string("TargetOptions ") + name, [m](const WebURL& o) { return o.TargetOptions.*m; },
           [m](WebURL& o, bool v) { o.TargetOptions.*m = v; });
  };
  b.String("reserved string", &WebURL::ReservedString)
      .Enum("Align", &WebURL::Align, kLastAlign)
      .String("Caption", &WebURL::Caption)
      .Int32("Color", &WebURL::Color)
      .Int16("Cursor", &WebURL::Cursor)
      .Bool("Enabled", &WebURL::Enabled)
      .Text("ExtraTagParams", &WebURL::ExtraTagParams)
      .Font("Font", &WebURL::Font)
      .Int32("Height", &WebURL::Height)
      .String("Hint", &WebURL::Hint)
      .Int32("Left", &WebURL::Left)
      .Name()
      .Bool("ShowHint", &WebURL::ShowHint);
  targetInt("Height", &T::Height);
  targetInt("Left", &T::Left);
  targetBool("Resizable", &T::Resizable);
  targetBool("Scrollbars", &T::Scrollbars);
  targetBool("Toolbar", &T::Toolbar);
  targetInt("Top", &T::Top);
  targetInt("Width", &T::Width);
  b.String("TargetOptions WindowName", [](const WebURL& o) { return o.TargetOptions.WindowName; },
           [](WebURL& o, const std::string& v) { o.TargetOptions.WindowName = v; })
      .Bool("TerminateApp", &WebURL::TerminateApp)
      .String("URL", &WebURL::URL)
      .Bool("UseTarget", &WebURL::UseTarget)
      .Tag()
      .Int32("Top", &WebURL::Top)
      .Bool("Visible", &WebURL::Visible)
      .Int32("Width", &WebURL::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterApplet() {
  LayoutBuilder<WebApplet> b;
  b.String("reserved string", &WebApplet::ReservedString)
      .Enum("Align", &WebApplet::Align, kLastAlign)
      .Enum("Alignment", &WebApplet::Alignment, Last(TAppletAlignment::aaRight))
      .String("AltText", &WebApplet::AltText)
      .String("AppletName", &WebApplet::AppletName)
      .String("Archive", &WebApplet::Archive)
      .String("ClassFile", &WebApplet::ClassFile)
      .String("CodeBase", &WebApplet::CodeBase)
      .Int16("Cursor", &WebApplet::Cursor)
      .Int32("Height", &WebApplet::Height)
      .String("Hint", &WebApplet::Hint)
      .Int32("HorizSpace", &WebApplet::HorizSpace)
      .Int32("Left", &WebApplet::Left)
      .Name()
      .Text("Params", &WebApplet::Params)
      .Int32("VertSpace", &WebApplet::VertSpace)
      .Bool("ShowHint", &WebApplet::ShowHint)
      .Tag()
      .Int32("Top", &WebApplet::Top)
      .Bool("Visible", &WebApplet::Visible)
      .Int32("Width", &WebApplet::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterTimer() {
  LayoutBuilder<WebTimer> b;
  b.String("LinkComponent", &WebTimer::LinkComponent)
      .String("reserved string", &WebTimer::ReservedString)
      .Enum("Align", &WebTimer::Align, kLastAlign)
      .Int16("Cursor", &WebTimer::Cursor)
      .Bool("Enabled", &WebTimer::Enabled)
      .Int32("Height", &WebTimer::Height)
      .String("Hint", &WebTimer::Hint)
      .Int32("Interval", &WebTimer::Interval)
      .Int32("Left", &WebTimer::Left)
      .Name()
      .Bool("ShowHint", &WebTimer::ShowHint)
      .Tag()
      .Int32("Top", &WebTimer::Top)
      .Bool("Visible", &WebTimer::Visible)
      .Int32("Width", &WebTimer::Width)
      .ZIndex()
      // The linked data set is looked up when the timer fires, so every timer gets the handler.
      .AfterRead([](WebTimer& o) { o.OnTimer = BindPageHandler(PageHandler::TimerRefresh); });
  RegisterRecordClass(true, b);
}

}  // namespace

void RegisterGraphicsRecords() {
  RegisterHRule();
  RegisterImageFile();
  RegisterFlash();
  RegisterRectangle();
  RegisterLink();
  RegisterURL();
  RegisterApplet();
  RegisterTimer();
}

}  // namespace mardelle
