#include "web/control_render.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "web/app_form.h"
#include "web/color.h"
#include "web/control.h"
#include "web/cursor.h"
#include "web/font.h"

namespace mardelle {

namespace {

// "<name><value><unit>" for a number, such as "left:" 20 "px;": put
// together first, so that the style grows once.
void AppendCss(std::string& s, std::string_view name, int32_t value, std::string_view unit) {
  char buf[64];
  char* p = std::copy(name.begin(), name.end(), buf);
  p = std::to_chars(p, p + 16, value).ptr;
  p = std::copy(unit.begin(), unit.end(), p);
  s.append(buf, p);
}

// "position:absolute;left:..;top:..;width:..;height:..;z-index:..;" and the cursor.
void AppendBoxStyle(std::string& s, const TIWControl& c, bool withSize) {
  s += "position:absolute;";
  switch (c.Align) {
    case TAlign::alTop: s += "left:0;top:0;width:100%;"; break;
    case TAlign::alBottom: s += "left:0;bottom:0;width:100%;"; break;
    case TAlign::alLeft: s += "left:0;top:0;height:100%;"; break;
    case TAlign::alRight: s += "right:0;top:0;height:100%;"; break;
    case TAlign::alClient: s += "left:0;top:0;width:100%;height:100%;"; break;
    case TAlign::alNone:
    case TAlign::alCustom:
      AppendCss(s, "left:", c.Left, "px;");
      AppendCss(s, "top:", c.Top, "px;");
      break;
  }
  bool stretchedWidth = c.Align == TAlign::alTop || c.Align == TAlign::alBottom || c.Align == TAlign::alClient;
  bool stretchedHeight = c.Align == TAlign::alLeft || c.Align == TAlign::alRight || c.Align == TAlign::alClient;
  if (withSize) {
    if (!stretchedWidth) AppendCss(s, "width:", c.Width, "px;");
    if (!stretchedHeight) AppendCss(s, "height:", c.Height, "px;");
  }
  AppendCss(s, "z-index:", c.ZIndex, ";");
  std::string cursor = CursorToCss(c.Cursor);
  if (!cursor.empty()) {
    s += "cursor:";
    s += cursor;
    s += ';';
  }
}

}  // namespace

void AppendFontStyle(std::string& s, const TIWFont& font) {
  std::string color = ColorToCss(font.Color());
  if (!color.empty()) {
    s += "color:";
    s += color;
    s += ';';
  }
  std::string family = CssIdent(font.FontName());
  if (!family.empty()) {
    s += "font-family:'";
    s += family;
    s += "';";
  }
  if (font.Size() > 0) AppendCss(s, "font-size:", font.Size(), "pt;");
  if (font.Style() & fsBold) s += "font-weight:bold;";
  if (font.Style() & fsItalic) s += "font-style:italic;";
  if (font.Style() & (fsUnderline | fsStrikeOut)) {
    s += "text-decoration:";
    if (font.Style() & fsUnderline) s += " underline";
    if (font.Style() & fsStrikeOut) s += " line-through";
    s += ";";
  }
}

std::string FontStyle(const TIWFont& font) {
  std::string s;
  AppendFontStyle(s, font);
  return s;
}

void OpenElement(RenderContext& ctx, const TIWControl& c, std::string_view tag, std::string_view extraStyle,
                 bool withSize) {
  HtmlWriter& out = ctx.out;
  // A style sheet class takes the place of the font.
  bool byClass = !c.Font.CSSStyle.empty();
  std::string style;
  style.reserve(128);
  AppendBoxStyle(style, c, withSize);
  if (!byClass) AppendFontStyle(style, c.Font);
  style += extraStyle;
  // <tag id="..." style="...", written in as few pieces as it has.
  out.Raw("<");
  out.Raw(tag);
  out.Raw(" id=\"");
  out.Text(c.Name());
  out.Raw("\" style=\"");
  out.Text(style);
  out.Raw("\"");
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
