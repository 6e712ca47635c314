#include "designer/painting/surface_canvas.h"

#include <algorithm>
#include <utility>

#include "designer/painting/text_pictures.h"
#include "qt_shared/long_text.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

SurfaceCanvas::SurfaceCanvas(QImage& image)
    : painter_(&image), width_(image.width()), height_(image.height()) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, false);
  painter_.setBackgroundMode(Qt::TransparentMode);
}

std::optional<QRect> SurfaceCanvas::Inside(const SurfaceRect& r) const {
  int64_t left = std::max<int64_t>(r.left, 0), top = std::max<int64_t>(r.top, 0);
  int64_t right = std::min(r.right, width_), bottom = std::min(r.bottom, height_);
  if (left >= right || top >= bottom) return std::nullopt;
  return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
               static_cast<int>(bottom - top));
}

void SurfaceCanvas::Fill(const SurfaceRect& r, const QColor& color) {
  if (auto area = Inside(r)) painter_.fillRect(*area, color);
}

void SurfaceCanvas::Outline(const SurfaceRect& r, const QColor& color, PenStyle style) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  Line({r.left, r.top}, {r.right, r.top}, color, style);
  Line({r.left, r.bottom - 1}, {r.right, r.bottom - 1}, color, style);
  Line({r.left, r.top + 1}, {r.left, r.bottom - 1}, color, style);
  Line({r.right - 1, r.top + 1}, {r.right - 1, r.bottom - 1}, color, style);
}

void SurfaceCanvas::Line(SurfacePoint a, SurfacePoint b, const QColor& color, PenStyle style) {
  SurfaceRect span;
  if (a.y == b.y) {
    // From a up to, not including, b, in either direction.
    span = a.x <= b.x ? SurfaceRect{a.x, a.y, b.x, a.y + 1} : SurfaceRect{b.x + 1, a.y, a.x + 1, a.y + 1};
  } else if (a.x == b.x) {
    span = a.y <= b.y ? SurfaceRect{a.x, a.y, a.x + 1, b.y} : SurfaceRect{a.x, b.y + 1, a.x + 1, a.y + 1};
  } else {
    return;
  }
  auto area = Inside(span);
  if (!area) return;
  if (style == PenStyle::Solid) {
    painter_.fillRect(*area, color);
  } else {
    // Every other pixel, in a checkerboard fixed to the picture, so dotted
    // edges meet evenly at corners.
    painter_.setBrushOrigin(0, 0);
    painter_.fillRect(*area, QBrush(color, Qt::Dense4Pattern));
  }
}

void SurfaceCanvas::Polyline(std::initializer_list<SurfacePoint> points, const QColor& color) {
  const SurfacePoint* prev = nullptr;
  for (const SurfacePoint& p : points) {
    if (prev) Line(*prev, p, color);
    prev = &p;
  }
}

void SurfaceCanvas::SetFont(const SurfaceFont& font) {
  textColor_ = font.color;
  if (metrics_ && font.key == fontKey_) return;
  font_ = font.font;
  fontKey_ = font.key;
  painter_.setFont(font_);
  metrics_.emplace(font_);
}

int64_t SurfaceCanvas::TextWidth(const std::string& text) const {
  return metrics_ ? ThreadTextPictures().Width(fontKey_, *metrics_, text) : 0;
}

int64_t SurfaceCanvas::TextHeight() const { return metrics_ ? metrics_->height() : 0; }

void SurfaceCanvas::Text(SurfacePoint at, const SurfaceRect& clip, std::string_view text) {
  if (text.empty() || !metrics_) return;
  auto area = Inside(clip);
  if (!area) return;
  // Text that cannot reach the visible clip, even by its glyphs' overhang,
  // is not laid out at all.
  int64_t reach = metrics_->height();
  if (at.x > area->right() + reach || at.y > area->bottom() + reach || at.y + 2 * reach < area->top()) return;
  // Only the start that can reach the clip's right edge is laid out.
  const std::string drawn(ShownText(text, at.x, int64_t{area->right()} + 1 + reach));
  if (drawn.empty() || at.x + TextWidth(drawn) + reach < area->left()) return;

  const TextPicture& kept = ThreadTextPictures().Picture(font_, fontKey_, *metrics_, textColor_, drawn);
  if (kept.picture.isNull()) {
    painter_.setClipRect(*area);
    painter_.setPen(textColor_);
    painter_.drawText(QPoint(static_cast<int>(at.x), static_cast<int>(at.y) + metrics_->ascent()),
                      qt::ToQString(drawn));
    painter_.setClipping(false);
    return;
  }
  // Only the part of the picture inside the clip is copied.
  QRect target(static_cast<int>(at.x) + kept.offset.x(), static_cast<int>(at.y) + kept.offset.y(),
               kept.picture.width(), kept.picture.height());
  QRect shown = target.intersected(*area);
  if (shown.isEmpty()) return;
  painter_.drawImage(shown.topLeft(), kept.picture, shown.translated(-target.topLeft()));
}

void SurfaceCanvas::Picture(SurfacePoint at, const QImage& picture) {
  SurfaceRect r{at.x, at.y, at.x + picture.width(), at.y + picture.height()};
  if (!Inside(r)) return;
  // Only the part inside the picture is drawn, from its own offset.
  int64_t sx = std::max<int64_t>(0, -at.x), sy = std::max<int64_t>(0, -at.y);
  painter_.drawImage(QPoint(static_cast<int>(at.x + sx), static_cast<int>(at.y + sy)), picture,
                     QRect(static_cast<int>(sx), static_cast<int>(sy), picture.width() - static_cast<int>(sx),
                           picture.height() - static_cast<int>(sy)));
}

}  // namespace mardelle
