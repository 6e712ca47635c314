#pragma once
// Points and boxes on the design surface, in page pixels. Values read
// from a page file are untrusted, so all arithmetic is done in 64 bits.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace mardelle {

struct PagePoint {
  int64_t x = 0, y = 0;
  friend bool operator==(const PagePoint&, const PagePoint&) = default;
};

// An object box or band: its first and last pixel in both directions (edges included).
struct PageBox {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PageBox&, const PageBox&) = default;
};

// The box between two corners given in any order.
inline PageBox OrderedBox(PagePoint a, PagePoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Inside with the edges included.
inline bool PointInRect(const PageBox& r, PagePoint p) {
  return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

// Inside without touching an edge.
inline bool PointStrictlyInBox(const PageBox& r, PagePoint p) {
  return r.left < p.x && p.x < r.right && r.top < p.y && p.y < r.bottom;
}

// Whether two boxes share at least one pixel, edges included.
inline bool BoxesOverlap(const PageBox& a, const PageBox& b) {
  return a.right >= b.left && a.left <= b.right && a.bottom >= b.top && a.top <= b.bottom;
}

// A computed coordinate stored back into a 32-bit page field: out-of-range
// values stop at the field's limits instead of wrapping around.
inline int32_t SaturateToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace mardelle
