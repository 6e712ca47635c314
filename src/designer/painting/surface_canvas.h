#pragma once
// The surface picture's drawing conventions in one place: a rectangle's right
// and bottom are exclusive, a line stops short of its end point, every line
// is one pixel wide, text is clipped to a given rectangle, and nothing falls
// outside the picture. Coordinates are 64-bit because page geometry is
// untrusted; only what lands inside the picture reaches the painter.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "qt_shared/qt_fonts.h"

namespace mardelle {

struct SurfacePoint {
  int64_t x = 0, y = 0;
};

// (left, top, right, bottom), right and bottom exclusive.
struct SurfaceRect {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
};

enum class PenStyle { Solid, Dotted };

class SurfaceCanvas {
 public:
  // Draws on image (which must outlive the canvas) without antialiasing.
  explicit SurfaceCanvas(QImage& image);
  SurfaceCanvas(const SurfaceCanvas&) = delete;
  SurfaceCanvas& operator=(const SurfaceCanvas&) = delete;

  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }

  void Fill(const SurfaceRect& r, const QColor& color);
  // The edge pixels of r's area; the inside is left as it is.
  void Outline(const SurfaceRect& r, const QColor& color, PenStyle style = PenStyle::Solid);
  // Only horizontal and vertical lines: every line of the surface is one.
  void Line(SurfacePoint a, SurfacePoint b, const QColor& color, PenStyle style = PenStyle::Solid);
  void Polyline(std::initializer_list<SurfacePoint> points, const QColor& color);

  // The font and colour that text is drawn and measured with.
  void SetFont(const SurfaceFont& font);
  int64_t TextWidth(const std::string& text) const;
  int64_t TextHeight() const;
  // Text whose top left corner is at, with no pixel outside clip.
  void Text(SurfacePoint at, const SurfaceRect& clip, std::string_view text);

  // A picture at its full size with its top left corner at the point.
  void Picture(SurfacePoint at, const QImage& picture);

 private:
  // r cut to the picture; none when nothing of it is inside.
  std::optional<QRect> Inside(const SurfaceRect& r) const;

  QPainter painter_;
  int64_t width_, height_;
  QFont font_;
  QString fontKey_;
  QColor textColor_;
  std::optional<QFontMetrics> metrics_;
};

}  // namespace mardelle
