#include "web/control_render.h"

#include <cctype>

#include "web/app_form.h"
#include "web/color.h"
#include "web/control.h"
#include "web/cursor.h"
#include "web/font.h"

namespace mardelle {

std::string BoxStyle(const TIWControl& c, bool withSize) {
  std::string s = "position:absolute;";
  switch (c.Align) {
    case TAlign::alTop: s += "left:0;top:0;width:100%;"; break;
    case TAlign::alBottom: s += "left:0;bottom:0;width:100%;"; break;
    case TAlign::alLeft: s += "left:0;top:0;height:100%;"; break;
    case TAlign::alRight: s += "right:0;top:0;height:100%;"; break;
    case TAlign::alClient: s += "left:0;top:0;width:100%;height:100%;"; break;
    case TAlign::alNone:
    case TAlign::alCustom:
      s += "left:" + std::to_string(c.Left) + "px;top:" + std::to_string(c.Top) + "px;";
      break;
  }
  bool stretchedWidth = c.Align == TAlign::alTop || c.Align == TAlign::alBottom || c.Align == TAlign::alClient;
  bool stretchedHeight = c.Align == TAlign::alLeft || c.Align == TAlign::alRight || c.Align == TAlign::alClient;
  if (withSize) {
    if (!stretchedWidth) s += "width:" + std::to_string(c.Width) + "px;";
    if (!stretchedHeight) s += "height:" + std::to_string(c.Height) + "px;";
  }
  s += "z-index:" + std::to_string(c.ZIndex) + ";";
  std::string cursor = CursorToCss(c.Cursor);
  if (!cursor.empty()) s += "cursor:" + cursor + ";";
  return s;
}

std::string FontStyle(const TIWFont& font) {
  std::string s;
  std::string color = ColorToCss(font.Color());
  if (!color.empty()) s += "color:" + color + ";";
  std::string family = CssIdent(font.FontName());
  if (!family.empty()) s += "font-family:'" + family + "';";
  if (font.Size() > 0) s += "font-size:" + std::to_string(font.Size()) + "pt;";
  if (font.Style() & fsBold) s += "font-weight:bold;";
  if (font.Style() & fsItalic) s += "font-style:italic;";
  if (font.Style() & (fsUnderline | fsStrikeOut)) {
    s += "text-decoration:";
    if (font.Style() & fsUnderline) s += " underline";
    if (font.Style() & fsStrikeOut) s += " line-through";
    s += ";";
  }
  return s;
}

void OpenElement(RenderContext& ctx, const TIWControl& c, std::string_view tag, const std::string& extraStyle,
                 bool withSize) {
  HtmlWriter& out = ctx.out;
  out.Raw("<");
  out.Raw(tag);
  out.Attr("id", c.Name());
  // A style sheet class takes the place of the font.
  bool byClass = !c.Font.CSSStyle.empty();
  out.Attr("style", BoxStyle(c, withSize) + (byClass ? std::string() : FontStyle(c.Font)) + extraStyle);
  if (byClass) out.Attr("class", c.Font.CSSStyle);
  if (c.ShowHint && !c.Hint.empty()) out.Attr("title", c.Hint);
  // The page fills the tab positions once; a control drawn on its own looks its own up.
  int tab = -1;
  if (ctx.tabOrder) {
    auto it = ctx.tabOrder->find(&c);
    if (it != ctx.tabOrder->end()) tab = it->second;
  } else {
    tab = c.TabOrder();
  }
  if (tab >= 0) out.Attr("tabindex", std::to_string(tab + 1));
}

void WriteExtraTagParams(RenderContext& ctx, const std::vector<std::string>& params) {
  for (const auto& p : params) {
    ctx.out.Raw(" ");
    ctx.out.Raw(p);
  }
}

void LinesAsHtml(RenderContext& ctx, const std::vector<std::string>& lines, bool lineBreaks, bool raw) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) ctx.out.Raw(lineBreaks ? "<br>" : " ");
    if (raw)
      ctx.out.Raw(lines[i]);
    else
      ctx.out.Text(lines[i]);
  }
}

std::string SafeUrl(std::string_view url) {
  // Browsers drop blanks and control characters around a URL and tabs and
  // line ends inside it, so "java\tscript:" would still be a script.
  size_t b = 0, e = url.size();
  while (b < e && static_cast<unsigned char>(url[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(url[e - 1]) <= 0x20) --e;
  std::string_view u = url.substr(b, e - b);
  for (unsigned char c : u)
    if (c < 0x20 || c == 0x7F) return {};
  size_t end = u.find_first_of(":/?#");
  if (end == std::string_view::npos || u[end] != ':') return std::string(u);  // relative
  std::string scheme;
  for (char c : u.substr(0, end)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme == "http" || scheme == "https" || scheme == "mailto") return std::string(u);
  return {};
}

std::string BackgroundStyle(int32_t color) {
  std::string css = ColorToCss(color);
  return css.empty() ? std::string() : "background-color:" + css + ";";
}

}  // namespace mardelle
