#include "web/control_render.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>

#include "web/app_form.h"
#include "web/color.h"
#include "web/control.h"
#include "web/cursor.h"
#include "web/font.h"

namespace mardelle {

namespace {

// "position:absolute;left:..;top:..;width:..;height:..;z-index:..;" and the
// cursor.
void AppendBoxStyle(std::string& s, const TIWControl& c, bool withSize) {
  ShortText<128> box;  // the longest box takes 116
  box.Put("position:absolute;");
  switch (c.Align) {
    case TAlign::alTop: box.Put("left:0;top:0;width:100%;"); break;
    case TAlign::alBottom: box.Put("left:0;bottom:0;width:100%;"); break;
    case TAlign::alLeft: box.Put("left:0;top:0;height:100%;"); break;
    case TAlign::alRight: box.Put("right:0;top:0;height:100%;"); break;
    case TAlign::alClient: box.Put("left:0;top:0;width:100%;height:100%;"); break;
    case TAlign::alNone:
    case TAlign::alCustom:
      box.Put("left:");
      box.Number(c.Left);
      box.Put("px;top:");
      box.Number(c.Top);
      box.Put("px;");
      break;
  }
  bool stretchedWidth = c.Align == TAlign::alTop || c.Align == TAlign::alBottom || c.Align == TAlign::alClient;
  bool stretchedHeight = c.Align == TAlign::alLeft || c.Align == TAlign::alRight || c.Align == TAlign::alClient;
  if (withSize && !stretchedWidth) {
    box.Put("width:");
    box.Number(c.Width);
    box.Put("px;");
  }
  if (withSize && !stretchedHeight) {
    box.Put("height:");
    box.Number(c.Height);
    box.Put("px;");
  }
  box.Put("z-index:");
  box.Number(c.ZIndex);
  box.Put(";");
  s.append(box.View());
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
  if (font.Size() > 0) {
    s += "font-size:";
    s += std::to_string(font.Size());
    s += "pt;";
  }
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
  out.Raw("<");
  out.Raw(tag);
  out.Raw(" id=\"");
  out.Text(c.Name());
  out.Raw("\" style=\"");
  // The box is numbers and names from tables, which read the same escaped:
  // it goes straight in. A font family may hold a quote.
  AppendBoxStyle(out.Str(), c, withSize);
  // A style sheet class takes the place of the font.
  const bool byClass = !c.Font.CSSStyle.empty();
  if (!byClass) {
    auto& kept = ctx.fontStyle;
    if (!kept.made || !(kept.font == c.Font)) {
      kept.font = c.Font;
      kept.escaped.clear();
      AppendHtmlText(kept.escaped, FontStyle(c.Font));
      kept.made = true;
    }
    out.Raw(kept.escaped);
  }
  out.Text(extraStyle);
  out.Raw("\"");
  if (byClass) out.Attr("class", c.Font.CSSStyle);
  if (c.ShowHint && !c.Hint.empty()) out.Attr("title", c.Hint);
  // The page fills the tab positions once; a control drawn on its own looks its own up.
  const int tab = ctx.tabOrder ? ctx.tabOrder->Of(c) : c.EntryTabOrder();
  if (tab >= 0) out.EscapedAttr("tabindex", std::to_string(tab + 1));
}

namespace {

bool ByControl(const std::pair<const TIWControl*, int>& a, const std::pair<const TIWControl*, int>& b) {
  return std::less<const TIWControl*>()(a.first, b.first);
}

}  // namespace

TabPositions::TabPositions(const std::vector<TIWControl*>& tabList) {
  sorted_.reserve(tabList.size());
  for (size_t i = 0; i < tabList.size(); ++i) sorted_.emplace_back(tabList[i], static_cast<int>(i));
  std::sort(sorted_.begin(), sorted_.end(), ByControl);
}

int TabPositions::Of(const TIWControl& c) const {
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(&c, 0), ByControl);
  return it != sorted_.end() && it->first == &c ? it->second : -1;
}

void WriteExtraTagParams(RenderContext& ctx, const TextLines& params) {
  for (std::string_view p : params) {
    ctx.out.Raw(" ");
    ctx.out.Raw(p);
  }
}

void LinesAsHtml(RenderContext& ctx, const TextLines& lines, bool lineBreaks, bool raw) {
  bool first = true;
  for (std::string_view line : lines) {
    if (!first) ctx.out.Raw(lineBreaks ? "<br>" : " ");
    first = false;
    if (raw)
      ctx.out.Raw(line);
    else
      ctx.out.Text(line);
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

std::string OneLineCellsCss(std::string_view selector, int32_t gridWidth) {
  std::string css(selector);
  css += '{';
  if (gridWidth > 0) css += "max-width:" + std::to_string(gridWidth) + "px;";
  return css + "overflow:hidden;text-overflow:ellipsis;white-space:nowrap}";
}

}  // namespace mardelle
