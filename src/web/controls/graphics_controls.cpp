#include "web/controls/graphics_controls.h"

#include "web/control_render.h"

namespace mardelle {

namespace {

// The entry of a table of names for an enumeration value; the first for a
// value past the table.
template <class E, size_t N>
const char* NameOf(const char* const (&table)[N], E value) {
  auto i = static_cast<size_t>(value);
  return i < N ? table[i] : table[0];
}

// A control that posts its click: the page's script asks the confirmation
// first and validates the form when the control says so.
void ClickAttributes(RenderContext& ctx, const TIWControl& c, const std::string& confirmation, bool validate) {
  if (!c.Enabled || !c.HasEvent()) return;
  if (!confirmation.empty()) ctx.out.Attr("data-confirm", confirmation);
  if (validate) ctx.out.Raw(" data-validate=\"1\"");
  ctx.out.Raw(" onclick=\"return MardClick(this)\"");
}

void Param(RenderContext& ctx, std::string_view name, std::string_view value) {
  ctx.out.Raw("<param");
  ctx.out.Attr("name", name);
  ctx.out.Attr("value", value);
  ctx.out.Raw(">");
}

const char* YesNo(bool b) { return b ? "true" : "false"; }

}  // namespace

void TIWHRule::Render(RenderContext& ctx) const {
  OpenElement(ctx, *this, "hr", "margin:0;");
  ctx.out.Raw(">");
}

void TIWImageFile::Render(RenderContext& ctx) const {
  OpenElement(ctx, *this, "img", UseBorder ? "border:1px solid;" : "border:0;", UseSize);
  std::string src = SafeUrl(ImageFile.Location(ctx.prefix));
  if (!src.empty()) ctx.out.Attr("src", src);
  ctx.out.Attr("alt", AltText);
  ClickAttributes(ctx, *this, Confirmation, DoSubmitValidation);
  WriteExtraTagParams(ctx, ExtraTagParams);
  ctx.out.Raw(">");
}

void TIWImageFile::FireEvent(const std::string& argument) {
  if (OnClick) OnClick(*this, argument);
}

void TIWFlash::Render(RenderContext& ctx) const {
  static const char* const kAlign[] = {"", "left", "top", "right", "bottom"};
  static const char* const kQuality[] = {"low", "autolow", "autohigh", "medium", "high", "best"};
  static const char* const kSAlign[] = {"", "l", "t", "r", "b", "tl", "tr", "bl", "br"};
  static const char* const kScale[] = {"", "showall", "noborder", "exactfit"};
  OpenElement(ctx, *this, "object");
  ctx.out.Attr("type", "application/x-shockwave-flash");
  std::string movie = SafeUrl(FlashFile.Location(ctx.prefix));
  if (!movie.empty()) ctx.out.Attr("data", movie);
  if (*NameOf(kAlign, FlashAlign)) ctx.out.Attr("align", NameOf(kAlign, FlashAlign));
  ctx.out.Raw(">");
  if (!movie.empty()) Param(ctx, "movie", movie);
  Param(ctx, "play", YesNo(AutoPlay));
  Param(ctx, "loop", YesNo(Loop));
  Param(ctx, "menu", YesNo(EnableMenu));
  Param(ctx, "quality", NameOf(kQuality, Quality));
  if (*NameOf(kSAlign, SAlign)) Param(ctx, "salign", NameOf(kSAlign, SAlign));
  if (*NameOf(kScale, Scale)) Param(ctx, "scale", NameOf(kScale, Scale));
  std::string bg = ColorToCss(BGColor);
  if (!bg.empty()) Param(ctx, "bgcolor", bg);
  Param(ctx, "swliveconnect", YesNo(SWLiveConnect));
  ctx.out.Raw("</object>");
}

void TIWRectangle::Render(RenderContext& ctx) const {
  static const char* const kJustify[] = {"flex-start", "flex-end", "center"};
  static const char* const kTextAlign[] = {"left", "right", "center"};
  static const char* const kVAlign[] = {"center", "flex-start", "flex-end", "baseline"};
  OpenElement(ctx, *this, "div",
              BackgroundStyle(Color) + "overflow:hidden;display:flex;justify-content:" +
                  NameOf(kJustify, Alignment) + ";text-align:" + NameOf(kTextAlign, Alignment) +
                  ";align-items:" + NameOf(kVAlign, VAlign) + ";");
  ctx.out.Raw(">");
  ctx.out.Text(Text);
  ctx.out.Raw("</div>");
}

void TIWLink::Render(RenderContext& ctx) const {
  OpenElement(ctx, *this, "a", BackgroundStyle(Color));
  // A link without a click to post is plain text: no address to follow.
  if (Enabled && HasEvent()) ctx.out.Raw(" href=\"#\"");
  ClickAttributes(ctx, *this, {}, DoSubmitValidation);
  WriteExtraTagParams(ctx, ExtraTagParams);
  ctx.out.Raw(">");
  ctx.out.Text(Caption);
  ctx.out.Raw("</a>");
}

void TIWLink::FireEvent(const std::string& argument) {
  if (OnClick) OnClick(*this, argument);
}

void TIWURL::Render(RenderContext& ctx) const {
  OpenElement(ctx, *this, "a", BackgroundStyle(Color));
  std::string href = Enabled ? SafeUrl(URL) : std::string();
  if (!href.empty()) {
    ctx.out.Attr("href", href);
    if (UseTarget) {
      const TIWURLTarget& t = TargetOptions;
      ctx.out.Attr("target", t.WindowName.empty() ? std::string("_blank") : t.WindowName);
      // The window's measures, as window.open takes them; -1 leaves one to the browser.
      std::string features;
      auto measure = [&features](const char* name, int32_t v) {
        if (v >= 0) features += std::string(name) + "=" + std::to_string(v) + ",";
      };
      measure("width", t.Width);
      measure("height", t.Height);
      measure("left", t.Left);
      measure("top", t.Top);
      features += std::string("resizable=") + (t.Resizable ? "yes" : "no");
      features += std::string(",scrollbars=") + (t.Scrollbars ? "yes" : "no");
      features += std::string(",toolbar=") + (t.Toolbar ? "yes" : "no");
      ctx.out.Attr("data-features", features);
      ctx.out.Raw(" onclick=\"return MardOpen(this)\"");
    }
  }
  WriteExtraTagParams(ctx, ExtraTagParams);
  ctx.out.Raw(">");
  ctx.out.Text(Caption);
  ctx.out.Raw("</a>");
}

void TIWApplet::Render(RenderContext& ctx) const {
  static const char* const kAlign[] = {"top", "middle", "bottom", "left", "right"};
  OpenElement(ctx, *this, "applet");
  ctx.out.Attr("code", ClassFile);
  std::string codeBase = SafeUrl(CodeBase);
  if (!codeBase.empty()) ctx.out.Attr("codebase", codeBase);
  if (!Archive.empty()) ctx.out.Attr("archive", Archive);
  if (!AppletName.empty()) ctx.out.Attr("name", AppletName);
  if (!AltText.empty()) ctx.out.Attr("alt", AltText);
  ctx.out.Attr("align", NameOf(kAlign, Alignment));
  ctx.out.Attr("hspace", std::to_string(HorizSpace));
  ctx.out.Attr("vspace", std::to_string(VertSpace));
  ctx.out.Attr("width", std::to_string(Width));
  ctx.out.Attr("height", std::to_string(Height));
  ctx.out.Raw(">");
  for (std::string_view line : Params) {
    size_t eq = line.find('=');
    if (eq == 0 || line.empty()) continue;
    Param(ctx, line.substr(0, eq), eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1));
  }
  ctx.out.Text(AltText);
  ctx.out.Raw("</applet>");
}

void TIWTimer::Render(RenderContext& ctx) const {
  // Never armed when it could not fire: a zero or negative period would post
  // the page in a loop.
  if (Enabled && Interval > 0 && HasEvent() && !Name().empty()) ctx.timers.emplace_back(Name(), Interval);
}

void TIWTimer::FireEvent(const std::string& argument) {
  if (OnTimer) OnTimer(*this, argument);
}

}  // namespace mardelle
