#pragma once
// The named colours that the colour lists and the colour grid offer, taken
// from the inspector's one colour-name table.
#include <cstdint>
#include <vector>

#include "model/properties/colour_names.h"

namespace mardelle {

// The 16 standard colours, the 4 extended ones when asked for, then the
// system colours and "None", in the table's order.
std::vector<ColorName> ColourListEntries(bool withExtended);
// The 16 standard colours of the colour grid, in palette order.
std::vector<ColorName> StandardColours();

// The colour value of a colour picked as red, green and blue.
constexpr int32_t RgbColour(int r, int g, int b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; }

}  // namespace mardelle
