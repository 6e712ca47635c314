#include "designer/painting/object_text.h"

#include <algorithm>
#include <limits>

#include "core/text_lines.h"
#include "model/objects/text_input_objects.h"
#include "qt_shared/long_text.h"
#include "qt_shared/qt_fonts.h"

namespace mardelle {

namespace {

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::vector<std::string> PropertyLines(const std::vector<std::string>& values) {
  bool split = std::any_of(values.begin(), values.end(),
                           [](const std::string& v) { return v.find_first_of("\r\n") != std::string::npos; });
  if (!split) return values;
  return SplitLines(JoinLinesCrLf(values));
}

namespace {

template <class Lines>
void DrawLines(SurfaceCanvas& canvas, const SurfaceRect& rect, const Lines& lines) {
  int64_t x1 = std::min(rect.left, rect.right), x2 = std::max(rect.left, rect.right);
  int64_t y1 = std::min(rect.top, rect.bottom), y2 = std::max(rect.top, rect.bottom);
  int64_t h = canvas.TextHeight();
  int64_t y = y1;
  for (std::string_view line : lines) {
    if (y >= y2 || y >= canvas.Height()) break;  // every later line lies lower still
    if (y + h > 0) canvas.Text({x1, y}, {x1, y, x2, y2}, line.empty() ? std::string_view(" ") : line);
    y += h;
  }
}

}  // namespace

void DrawTextLines(SurfaceCanvas& canvas, const SurfaceRect& rect, std::vector<std::string> lines) {
  if (lines.empty()) lines.push_back("<None Text>");
  if (lines.size() == 1 && lines[0].empty()) lines[0] = "None";
  DrawLines(canvas, rect, lines);
}

void DrawTextLines(SurfaceCanvas& canvas, const SurfaceRect& rect, const TextLines& lines) {
  if (lines.empty() || (lines.size() == 1 && lines.front().empty())) {
    DrawTextLines(canvas, rect, std::vector<std::string>{});
    return;
  }
  DrawLines(canvas, rect, lines);
}

std::vector<std::string> ListLines(const WebList& list) {
  std::vector<std::string> lines = PropertyLines(list.Items);
  if (lines.empty()) return {"<none text>"};
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    lines[i] = (list.Numbered ? std::to_string(i + 1) + ". " : std::string("* ")) + lines[i];
  }
  return lines;
}

std::vector<std::string> RadioGroupLines(const WebRadioGroup& group) {
  std::vector<std::string> lines = PropertyLines(group.Items());
  if (lines.empty()) return {"<none text>"};
  return lines;
}

LinesExtent MeasureLines(const std::vector<std::string>& lines, const QFontMetrics& metrics) {
  LinesExtent e;
  for (const std::string& line : lines) {
    e.widest = std::max<int64_t>(e.widest, TextAdvance(metrics, line.empty() ? std::string_view(" ") : line));
    e.totalHeight += metrics.height();
  }
  return e;
}

FittedSize FittedListSize(const WebList& list) {
  LinesExtent e = MeasureLines(ListLines(list), QFontMetrics(ObjectSurfaceFont(list.Font).font));
  return {Saturate(e.widest + 2), Saturate(e.totalHeight + 2)};
}

FittedSize FittedRadioGroupSize(const WebRadioGroup& group) {
  LinesExtent e = MeasureLines(RadioGroupLines(group), QFontMetrics(ObjectSurfaceFont(group.Font).font));
  return {Saturate(e.widest + kRadioPictureWidth), Saturate(e.totalHeight + 2)};
}

}  // namespace mardelle
