#pragma once
// The names the inspector shows for colour values.
#include <cstdint>
#include <string>
#include <vector>

namespace mardelle {

struct ColorName {
  const char* name;
  int32_t color;
};

// The 51 named colours, in the order the inspector looks them up.
const std::vector<ColorName>& ColorNames();
// The name of the first entry holding exactly this colour, else "Custom".
std::string ColorToName(int32_t color);

}  // namespace mardelle
