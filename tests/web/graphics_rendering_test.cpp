// What rules, images, movies, rectangles, links, URLs, applets and timers put on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "web/app_form.h"
#include "web/application.h"
#include "web/control_render.h"
#include "web/controls/graphics_controls.h"
#include "web/page_renderer.h"
#include "web/render_context.h"
#include "render_fixture.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

const char* const kPayloads[] = {
    "<script>alert(1)</script>\"'&x", "javascript:alert(1)", " JavaScript:alert(1)", "java\tscript:alert(1)",
    "data:text/html,<script>alert(1)</script>",
};

// An address attribute or a movie parameter that a browser would run as script.
// In any letter case, blanks allowed before the scheme.
bool HasLiveScriptUrl(const std::string& html) {
  std::string lower = html;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (std::string_view attribute : {"href=\"", "src=\"", "data=\"", "codebase=\"", "name=\"movie\" value=\""})
    for (size_t at = lower.find(attribute); at != std::string::npos; at = lower.find(attribute, at + 1)) {
      const size_t value = lower.find_first_not_of(" \t\n\v\f\r", at + attribute.size());
      if (value == std::string::npos) break;
      const std::string_view rest = std::string_view(lower).substr(value);
      for (std::string_view scheme : {"javascript", "data", "vbscript"})
        if (rest.substr(0, scheme.size()) == scheme) return true;
    }
  return false;
}

TEST(GraphicsRendering, SafeUrlKeepsOnlyWebAddresses) {
  struct Case {
    const char* url;
    const char* safe;
  } cases[] = {
      {"http://example.test/a?b=c", "http://example.test/a?b=c"},
      {"HTTPS://example.test/", "HTTPS://example.test/"},
      {"mailto:someone@example.test", "mailto:someone@example.test"},
      {"page.html?x=a:b", "page.html?x=a:b"},
      {"/files/pic.png", "/files/pic.png"},
      {"  next.html ", "next.html"},
      {"javascript:alert(1)", ""},
      {" \x01JavaScript:alert(1)", ""},
      {"java\tscript:alert(1)", ""},
      {"java\nscript:alert(1)", ""},
      {"data:text/html,x", ""},
      {"vbscript:x", ""},
      {"file:///etc/passwd", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeUrl(c.url), c.safe) << c.url;
}

TEST(GraphicsRendering, EveryStringPropertyIsEscapedAndNoScriptUrlIsLive) {
  for (const char* p : kPayloads) {
    TIWAppForm form;
    auto* rule = Add<TIWHRule>(form, "R");
    auto* image = Add<TIWImageFile>(form, "I");
    image->AltText = image->Confirmation = p;
    image->ImageFile.URL = p;
    image->OnClick = [](TIWControl&, const std::string&) {};
    auto* imageByName = Add<TIWImageFile>(form, "I2");
    imageByName->ImageFile.Filename = p;
    auto* flash = Add<TIWFlash>(form, "F");
    flash->FlashFile.URL = p;
    auto* rect = Add<TIWRectangle>(form, "Re");
    rect->Text = p;
    auto* link = Add<TIWLink>(form, "L");
    link->Caption = p;
    link->OnClick = [](TIWControl&, const std::string&) {};
    auto* url = Add<TIWURL>(form, "U");
    url->Caption = url->URL = url->TargetOptions.WindowName = p;
    url->UseTarget = true;
    auto* applet = Add<TIWApplet>(form, "A");
    applet->AltText = applet->AppletName = applet->Archive = applet->ClassFile = applet->CodeBase = p;
    applet->Params = {std::string(p) + "=" + p, p};
    for (TIWControl* c : std::initializer_list<TIWControl*>{rule, image, imageByName, flash, rect, link, url, applet}) {
      c->Hint = p;
      c->ShowHint = true;
      std::string html = Html(*c);
      EXPECT_EQ(html.find("<script>"), std::string::npos) << c->Name() << ": " << html;
      EXPECT_EQ(html.find("\"'&x"), std::string::npos) << c->Name() << ": " << html;
      EXPECT_FALSE(HasLiveScriptUrl(html)) << c->Name() << ": " << html;
    }
  }
}

TEST(GraphicsRendering, AllowedAddressesBecomeLinksAndSources) {
  TIWAppForm form;
  auto* url = Add<TIWURL>(form, "U");
  url->URL = "https://example.test/x?a=1&b=2";
  url->Caption = "Go";
  EXPECT_NE(Html(*url).find("href=\"https://example.test/x?a=1&amp;b=2\">Go</a>"), std::string::npos) << Html(*url);
  url->Enabled = false;
  EXPECT_EQ(Html(*url).find("href="), std::string::npos);  // a disabled URL is not followed

  auto* image = Add<TIWImageFile>(form, "I");
  image->ImageFile.Filename = "my pic.png";
  EXPECT_NE(Html(*image).find("src=\"/files/my%20pic.png\""), std::string::npos) << Html(*image);
  image->ImageFile.URL = "http://example.test/p.png";
  EXPECT_NE(Html(*image).find("src=\"http://example.test/p.png\""), std::string::npos);
}

TEST(GraphicsRendering, UrlOpensItsTargetWindowWithItsMeasures) {
  TIWAppForm form;
  auto* url = Add<TIWURL>(form, "U");
  url->URL = "next.html";
  EXPECT_EQ(Html(*url).find("target="), std::string::npos);
  url->UseTarget = true;
  url->TargetOptions.Width = 400;
  url->TargetOptions.Height = 300;
  url->TargetOptions.Resizable = false;
  std::string html = Html(*url);
  EXPECT_NE(html.find("target=\"_blank\""), std::string::npos) << html;
  EXPECT_NE(html.find("data-features=\"width=400,height=300,resizable=no,scrollbars=yes,toolbar=no\""),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("onclick=\"return MardOpen(this)\""), std::string::npos);
  url->TargetOptions.WindowName = "help";
  EXPECT_NE(Html(*url).find("target=\"help\""), std::string::npos);
}

TEST(GraphicsRendering, EachControlDrawsAtItsBox) {
  TIWAppForm form;
  std::vector<TIWControl*> controls = {Add<TIWHRule>(form, "R"),     Add<TIWImageFile>(form, "I"),
                                       Add<TIWFlash>(form, "F"),     Add<TIWRectangle>(form, "Re"),
                                       Add<TIWLink>(form, "L"),      Add<TIWURL>(form, "U"),
                                       Add<TIWApplet>(form, "A")};
  for (TIWControl* c : controls) {
    c->Left = 11;
    c->Top = 22;
    c->Width = 33;
    c->Height = 44;
    c->ZIndex = 5;
    std::string html = Html(*c);
    EXPECT_NE(html.find("id=\"" + c->Name() + "\""), std::string::npos) << html;
    EXPECT_NE(html.find("position:absolute;left:11px;top:22px;width:33px;height:44px;z-index:5;"), std::string::npos)
        << html;
  }
  // An image without UseSize keeps the picture's own size.
  auto* image = static_cast<TIWImageFile*>(controls[1]);
  image->UseSize = false;
  EXPECT_EQ(Html(*image).find("width:"), std::string::npos);
}

TEST(GraphicsRendering, RectangleAlignsItsText) {
  struct Case {
    TRectangleAlignment align;
    TRectangleVAlign valign;
    const char* css;
  } cases[] = {
      {TRectangleAlignment::taLeftJustify, TRectangleVAlign::vaTop,
       "justify-content:flex-start;text-align:left;align-items:flex-start;"},
      {TRectangleAlignment::taRightJustify, TRectangleVAlign::vaBottom,
       "justify-content:flex-end;text-align:right;align-items:flex-end;"},
      {TRectangleAlignment::taCenter, TRectangleVAlign::vaMiddle,
       "justify-content:center;text-align:center;align-items:center;"},
      // A stored byte past the last value falls back to the first name.
      {static_cast<TRectangleAlignment>(9), static_cast<TRectangleVAlign>(9),
       "justify-content:flex-start;text-align:left;align-items:center;"},
  };
  TIWAppForm form;
  auto* rect = Add<TIWRectangle>(form, "Re");
  rect->Color = 0x0000FF;
  rect->Text = "hello";
  for (const auto& c : cases) {
    rect->Alignment = c.align;
    rect->VAlign = c.valign;
    std::string html = Html(*rect);
    EXPECT_NE(html.find(c.css), std::string::npos) << html;
    EXPECT_NE(html.find("background-color:#ff0000;"), std::string::npos) << html;
    EXPECT_NE(html.find(">hello</div>"), std::string::npos) << html;
  }
}

TEST(GraphicsRendering, MovieAndAppletMarkupFromTheirProperties) {
  TIWAppForm form;
  auto* flash = Add<TIWFlash>(form, "F");
  flash->FlashFile.Filename = "intro.swf";
  flash->Quality = TFlashQuality::fqBest;
  flash->Scale = TFlashScale::fsExactFit;
  flash->Loop = false;
  flash->BGColor = 0x00FF00;
  std::string html = Html(*flash);
  for (const char* part : {"data=\"/files/intro.swf\"", "<param name=\"movie\" value=\"/files/intro.swf\">",
                           "<param name=\"quality\" value=\"best\">", "<param name=\"scale\" value=\"exactfit\">",
                           "<param name=\"loop\" value=\"false\">", "<param name=\"bgcolor\" value=\"#00ff00\">"})
    EXPECT_NE(html.find(part), std::string::npos) << part << " in " << html;

  auto* applet = Add<TIWApplet>(form, "A");
  applet->ClassFile = "Clock.class";
  applet->CodeBase = "/applets/";
  applet->Alignment = TAppletAlignment::aaMiddle;
  applet->Params = {"speed=3", "label=a=b", "=nameless", "flag"};
  html = Html(*applet);
  for (const char* part : {"code=\"Clock.class\"", "codebase=\"/applets/\"", "align=\"middle\"",
                           "<param name=\"speed\" value=\"3\">", "<param name=\"label\" value=\"a=b\">",
                           "<param name=\"flag\" value=\"\">"})
    EXPECT_NE(html.find(part), std::string::npos) << part << " in " << html;
  EXPECT_EQ(html.find("nameless"), std::string::npos);
}

TEST(GraphicsRendering, TimerArmsOnlyWhenItCanFire) {
  struct Case {
    bool enabled;
    int32_t interval;
    bool handler;
    bool armed;
  } cases[] = {
      {true, 1500, true, true}, {true, 1, true, true},     {true, 0, true, false},
      {true, -5, true, false},  {false, 1500, true, false}, {true, 1500, false, false},
  };
  for (const auto& c : cases) {
    TIWAppForm form;
    auto* timer = Add<TIWTimer>(form, "T");
    timer->Enabled = c.enabled;
    timer->Interval = c.interval;
    if (c.handler) timer->OnTimer = [](TIWControl&, const std::string&) {};
    RenderContext ctx;
    timer->Render(ctx);
    EXPECT_TRUE(ctx.out.Str().empty());
    if (c.armed)
      EXPECT_EQ(ctx.timers, (std::vector<std::pair<std::string, int32_t>>{{"T", c.interval}}));
    else
      EXPECT_TRUE(ctx.timers.empty()) << c.enabled << " " << c.interval << " " << c.handler;

    TIWApplication session("s", "");
    std::string page = RenderPage(form, session, {});
    EXPECT_EQ(page.find("\"timers\":[{\"name\":\"T\",\"interval\":" + std::to_string(c.interval) + "}]") !=
                  std::string::npos,
              c.armed);
  }
}

TEST(GraphicsRendering, ClicksPostOnlyWhenRenderedWithAHandler) {
  TIWAppForm form;
  auto* image = Add<TIWImageFile>(form, "I");
  image->Confirmation = "Leave?";
  auto* link = Add<TIWLink>(form, "L");
  auto* timer = Add<TIWTimer>(form, "T");
  TIWApplication session("s", "");
  RenderPage(form, session, {});
  EXPECT_TRUE(session.Rendered->events.empty());
  EXPECT_EQ(Html(*image).find("onclick"), std::string::npos);
  EXPECT_EQ(Html(*link).find("href"), std::string::npos);  // nothing to follow

  std::vector<std::string> fired;
  auto record = [&fired](TIWControl& c, const std::string& arg) { fired.push_back(c.Name() + ":" + arg); };
  image->OnClick = link->OnClick = record;
  timer->OnTimer = record;
  RenderPage(form, session, {});
  EXPECT_EQ(session.Rendered->events, (std::vector<std::string>{"I", "L", "T"}));
  std::string html = Html(*image);
  EXPECT_NE(html.find("data-confirm=\"Leave?\""), std::string::npos);
  EXPECT_NE(html.find("onclick=\"return MardClick(this)\""), std::string::npos);
  EXPECT_NE(Html(*link).find("href=\"#\" data-validate=\"1\" onclick=\"return MardClick(this)\""), std::string::npos);
  image->FireEvent("a");
  link->FireEvent("b");
  timer->FireEvent("");
  EXPECT_EQ(fired, (std::vector<std::string>{"I:a", "L:b", "T:"}));

  // Disabled or hidden, they are not rendered with their event.
  image->Enabled = false;
  link->Visible = false;
  timer->Enabled = false;
  RenderPage(form, session, {});
  EXPECT_TRUE(session.Rendered->events.empty());
  EXPECT_EQ(Html(*image).find("onclick"), std::string::npos);
}

}  // namespace
