#include "web/color.h"


namespace mardelle {

namespace {
// The platform's default system colours (as 0x00BBGGRR), by number.
constexpr uint32_t kSystemColors[] = {
    0xC8D0D4,  // 0 scroll bar
    0xA56E3A,  // 1 background
    0x6A240A,  // 2 active caption
    0x808080,  // 3 inactive caption
    0xC8D0D4,  // 4 menu
    0xFFFFFF,  // 5 window
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 caption text
    0xC8D0D4,  // 10 active border
    0xC8D0D4,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x6A240A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC8D0D4,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC8D0D4,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x404040,  // 21 3D dark shadow
    0xC8D0D4,  // 22 3D light
    0x000000,  // 23 info text
    0xE1FFFF,  // 24 info background
    0xB5B5B5,  // 25 (unused)
    0x800000,  // 26 hot light
    0xF0CAA6,  // 27 gradient active caption
    0xC0C0C0,  // 28 gradient inactive caption
    0xC8D0D4,  // 29 menu highlight
    0xC8D0D4,  // 30 menu bar
};
}  // namespace

std::optional<uint32_t> ColorToRgb(int32_t color) {
  uint32_t v = static_cast<uint32_t>(color);
  if (color == clNone) return std::nullopt;
  if ((v & 0xFF000000u) == 0xFF000000u) {
    uint32_t n = v & 0xFFFFFFu;
    if (n >= sizeof(kSystemColors) / sizeof(kSystemColors[0])) return std::nullopt;
    return kSystemColors[n];
  }
  if (v & 0xFF000000u) return std::nullopt;
  return v;
}

std::string ColorToCss(int32_t color) {
  std::optional<uint32_t> rgb = ColorToRgb(color);
  if (!rgb) return {};
  // "#rrggbb" from the 0x00BBGGRR value, written by hand: it goes into
  // nearly every element of a page.
  static constexpr char kHex[] = "0123456789abcdef";
  const uint32_t v = *rgb;
  char buf[7] = {'#'};
  for (int i = 0; i < 3; ++i) {
    const uint32_t byte = (v >> (8 * i)) & 0xFF;
    buf[1 + 2 * i] = kHex[byte >> 4];
    buf[2 + 2 * i] = kHex[byte & 0xF];
  }
  return std::string(buf, sizeof buf);
}

}  // namespace mardelle
