#pragma once
#include <cstdint>
#include <string>

namespace mardelle {

// The CSS cursor for a stored cursor number (0 default, -1 none, -2 arrow ...);
// "" for the default and for numbers that name no cursor.
std::string CursorToCss(int16_t cursor);

}  // namespace mardelle
