#pragma once
// Text of the page objects on the surface: the lines a property shows, the
// routine that draws a list of lines into a rectangle, and the sizes that
// lists and radio groups take to fit their lines.
#include <QFontMetrics>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text_lines.h"
#include "designer/painting/surface_canvas.h"

namespace mardelle {

class WebList;
class WebRadioGroup;

// A line-list property as the surface shows it: a value holding line ends
// counts as the lines it holds.
std::vector<std::string> PropertyLines(const std::vector<std::string>& values);

// Draws lines into rect from its top left, one below the other, each cut at
// the rectangle; no lines show "<None Text>", a single empty line "None".
void DrawTextLines(SurfaceCanvas& canvas, const SurfaceRect& rect, std::vector<std::string> lines);
// The same for a held list: only the lines that reach into the rectangle
// are looked at, however many follow.
void DrawTextLines(SurfaceCanvas& canvas, const SurfaceRect& rect, const TextLines& lines);

// The lines a list shows: numbered or bulleted items, or "<none text>".
std::vector<std::string> ListLines(const WebList& list);
// The lines a radio group shows beside its buttons: its items, or "<none text>".
std::vector<std::string> RadioGroupLines(const WebRadioGroup& group);

struct LinesExtent {
  int64_t widest = 0;        // width of the widest line
  int64_t totalHeight = 0;   // sum of the line heights
};
// An empty line is measured as one space.
LinesExtent MeasureLines(const std::vector<std::string>& lines, const QFontMetrics& metrics);

struct FittedSize {
  int32_t width = 0, height = 0;
};
// The size a list or a radio group takes on the surface to fit its lines.
FittedSize FittedListSize(const WebList& list);
FittedSize FittedRadioGroupSize(const WebRadioGroup& group);
// The picture beside each item of a radio group is this wide.
constexpr int64_t kRadioPictureWidth = 16;

}  // namespace mardelle
