#pragma once
// Text of the page objects on the surface: the routine that draws a list of
// lines into a rectangle, the lines lists and radio groups show, and the
// sizes they take to fit them.
#include <QFontMetrics>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_lines.h"
#include "designer/painting/surface_canvas.h"

namespace mardelle {

class WebList;
class WebRadioGroup;

// Draws lines into rect from its top left, one below the other, each cut at
// the rectangle; no lines show "<None Text>", a single empty line "None".
void DrawTextLines(SurfaceCanvas& canvas, const SurfaceRect& rect, std::vector<std::string> lines);
// The same for a held list: only the lines that reach into the rectangle
// are looked at, however many follow.
void DrawTextLines(SurfaceCanvas& canvas, const SurfaceRect& rect, const TextLines& lines);

// A list or a radio group with no items shows this line.
constexpr const char* kNoItemsLine = "<none text>";
// The line a list shows for its item at index: numbered or bulleted; an
// empty item stays empty.
std::string ListLine(const WebList& list, size_t index, std::string_view item);
// A list's or a radio group's lines drawn into rect, as DrawTextLines draws a
// held list: only the items that reach into the rectangle are looked at.
void DrawListLines(SurfaceCanvas& canvas, const SurfaceRect& rect, const WebList& list);
void DrawRadioGroupLines(SurfaceCanvas& canvas, const SurfaceRect& rect, const WebRadioGroup& group);

struct FittedSize {
  int32_t width = 0, height = 0;
};
// The size a list or a radio group takes on the surface to fit its lines,
// measured without copying them.
FittedSize FittedListSize(const WebList& list);
FittedSize FittedRadioGroupSize(const WebRadioGroup& group);
// The picture beside each item of a radio group is this wide.
constexpr int64_t kRadioPictureWidth = 16;

}  // namespace mardelle
