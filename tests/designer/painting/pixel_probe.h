#pragma once
// Reading single pixels and small regions of a painted picture.
#include <QColor>
#include <QImage>
#include <QRect>

namespace mardelle::test {

inline QColor At(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }

// How many pixels of the region have exactly this colour.
inline int CountColor(const QImage& img, const QRect& region, const QColor& color) {
  int n = 0;
  QRect r = region.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (QColor(img.pixel(x, y)) == color) ++n;
  return n;
}

}  // namespace mardelle::test
