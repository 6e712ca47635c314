#pragma once
// The parts every control's element shares: its box on the page, its font,
// hint, cursor and place in the tab order.
#include <string>
#include <string_view>

#include "core/text_lines.h"
#include "web/render_context.h"

namespace mardelle {

class TIWControl;
class TIWFont;

// The CSS of a font (colour, family, size, style); "" for the browser's font.
std::string FontStyle(const TIWFont& font);
// FontStyle(font) added to s.
void AppendFontStyle(std::string& s, const TIWFont& font);

// Opens an element: <tag id="Name" style="box font extra" class title tabindex
// followed by the author's extra attributes; the caller closes the start tag.
void OpenElement(RenderContext& ctx, const TIWControl& c, std::string_view tag, std::string_view extraStyle = {},
                 bool withSize = true);
// The author's own extra attributes, as designed.
void WriteExtraTagParams(RenderContext& ctx, const TextLines& params);
// Text lines as element content: escaped, joined by <br> or a blank.
void LinesAsHtml(RenderContext& ctx, const TextLines& lines, bool lineBreaks, bool raw);
// A URL a page property holds, when it may become a link or a source: an
// http, https or mailto address or a relative one; "" for any other scheme.
std::string SafeUrl(std::string_view url);
// "background-color:..;" for a colour, "" for none.
std::string BackgroundStyle(int32_t color);
// The style rule that keeps a grid's rows one line high: each selected cell
// shows one line, cut where it would be wider than the grid (the page's
// script shows a cut cell's whole text as its title).
std::string OneLineCellsCss(std::string_view selector, int32_t gridWidth);

}  // namespace mardelle
