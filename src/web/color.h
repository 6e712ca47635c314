#pragma once
// Colour values: 0x00BBGGRR for a red-green-blue colour, 0xFF0000nn for system
// colour nn, clNone (0x1FFFFFFF) for no colour.
#include <cstdint>
#include <optional>
#include <string>

namespace mardelle {

constexpr int32_t clNone = 0x1FFFFFFF;

// The red-green-blue value (0x00BBGGRR) of a colour, a system colour through
// the platform's default table; none for clNone or a value that names no colour.
std::optional<uint32_t> ColorToRgb(int32_t color);

// "#rrggbb" for a colour, "" for clNone or a value that names no colour.
std::string ColorToCss(int32_t color);

}  // namespace mardelle
