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

namespace {

// Draws lines from the top of rect down to its lower edge, shown(index,
// line) giving the text of each line drawn: the lines below are not looked at.
template <class Lines, class Shown>
void DrawLines(SurfaceCanvas& canvas, const SurfaceRect& rect, const Lines& lines, Shown shown) {
  int64_t x1 = std::min(rect.left, rect.right), x2 = std::max(rect.left, rect.right);
  int64_t y1 = std::min(rect.top, rect.bottom), y2 = std::max(rect.top, rect.bottom);
  int64_t h = canvas.TextHeight();
  int64_t y = y1;
  size_t index = 0;
  for (std::string_view line : lines) {
    if (y >= y2 || y >= canvas.Height()) break;  // every later line lies lower still
    if (y + h > 0) {
      const auto text = shown(index, line);
      canvas.Text({x1, y}, {x1, y, x2, y2}, text.empty() ? std::string_view(" ") : std::string_view(text));
    }
    y += h;
    ++index;
  }
}

std::string_view AsItIs(size_t, std::string_view line) { return line; }

struct LinesExtent {
  int64_t widest = 0;       // width of the widest line
  int64_t totalHeight = 0;  // sum of the line heights
};

// The width of the widest line and the height of them all; an empty line is
// measured as one space, once for them all.
template <class Shown>
LinesExtent MeasureItems(const TextLines& items, const QFontMetrics& metrics, Shown shown) {
  LinesExtent e;
  if (items.empty()) {
    e.widest = TextAdvance(metrics, kNoItemsLine);
    e.totalHeight = metrics.height();
    return e;
  }
  const int64_t space = TextAdvance(metrics, " ");
  // Lines often repeat: one that equals the line before is not measured again.
  std::string last;
  int64_t lastWidth = 0;
  size_t index = 0;
  for (std::string_view item : items) {
    if (item.empty()) {
      e.widest = std::max(e.widest, space);
    } else {
      const auto line = shown(index, item);
      if (std::string_view(line) != last || lastWidth == 0) {
        last.assign(line);
        lastWidth = TextAdvance(metrics, line);
      }
      e.widest = std::max(e.widest, lastWidth);
    }
    ++index;
  }
  e.totalHeight = static_cast<int64_t>(items.size()) * metrics.height();
  return e;
}

// Items as a list or a radio group draws them: "<none text>" for none, "None"
// for one empty item, else each line as shown() makes it.
template <class Shown>
void DrawItems(SurfaceCanvas& canvas, const SurfaceRect& rect, const TextLines& items, Shown shown) {
  if (items.empty())
    DrawTextLines(canvas, rect, std::vector<std::string>{kNoItemsLine});
  else if (items.size() == 1 && items.front().empty())
    DrawTextLines(canvas, rect, std::vector<std::string>{""});
  else
    DrawLines(canvas, rect, items, shown);
}

}  // namespace

void DrawTextLines(SurfaceCanvas& canvas, const SurfaceRect& rect, std::vector<std::string> lines) {
  if (lines.empty()) lines.push_back("<None Text>");
  if (lines.size() == 1 && lines[0].empty()) lines[0] = "None";
  DrawLines(canvas, rect, lines, AsItIs);
}

void DrawTextLines(SurfaceCanvas& canvas, const SurfaceRect& rect, const TextLines& lines) {
  if (lines.empty() || (lines.size() == 1 && lines.front().empty())) {
    DrawTextLines(canvas, rect, std::vector<std::string>(lines.size()));  // "<None Text>" or "None"
    return;
  }
  DrawLines(canvas, rect, lines, AsItIs);
}

std::string ListLine(const WebList& list, size_t index, std::string_view item) {
  if (item.empty()) return {};
  return (list.Numbered ? std::to_string(index + 1) + ". " : std::string("* ")) + std::string(item);
}

void DrawListLines(SurfaceCanvas& canvas, const SurfaceRect& rect, const WebList& list) {
  DrawItems(canvas, rect, list.Items, [&list](size_t i, std::string_view item) { return ListLine(list, i, item); });
}

void DrawRadioGroupLines(SurfaceCanvas& canvas, const SurfaceRect& rect, const WebRadioGroup& group) {
  DrawItems(canvas, rect, group.Items(), AsItIs);
}

FittedSize FittedListSize(const WebList& list) {
  LinesExtent e = MeasureItems(list.Items, QFontMetrics(ObjectSurfaceFont(list.Font).font),
                               [&list](size_t i, std::string_view item) { return ListLine(list, i, item); });
  return {Saturate(e.widest + 2), Saturate(e.totalHeight + 2)};
}

FittedSize FittedRadioGroupSize(const WebRadioGroup& group) {
  LinesExtent e = MeasureItems(group.Items(), QFontMetrics(ObjectSurfaceFont(group.Font).font), AsItIs);
  return {Saturate(e.widest + kRadioPictureWidth), Saturate(e.totalHeight + 2)};
}

}  // namespace mardelle
