#include "model/properties/colour_names.h"

namespace mardelle {

namespace {
// A system colour: its number in the low byte under the 0xFF000000 mark.
constexpr int32_t Sys(int32_t n) { return static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(n)); }
}  // namespace

const std::vector<ColorName>& ColorNames() {
  static const std::vector<ColorName> table = {
      {"Black", 0x000000},
      {"Maroon", 0x000080},
      {"Green", 0x008000},
      {"Olive", 0x008080},
      {"Navy", 0x800000},
      {"Purple", 0x800080},
      {"Teal", 0x808000},
      {"Gray", 0x808080},
      {"Silver", 0xC0C0C0},
      {"Red", 0x0000FF},
      {"Lime", 0x00FF00},
      {"Yellow", 0x00FFFF},
      {"Blue", 0xFF0000},
      {"Fuchsia", 0xFF00FF},
      {"Aqua", 0xFFFF00},
      {"White", 0xFFFFFF},
      {"Money Green", 0xC0DCC0},
      {"Sky Blue", 0xF0CAA6},
      {"Cream", 0xF0FBFF},
      {"Medium Gray", 0xA4A0A0},
      {"Active Border", Sys(0x0A)},
      {"Active Caption", Sys(0x02)},
      {"Application Workspace", Sys(0x0C)},
      {"Background", Sys(0x01)},
      {"Button Face", Sys(0x0F)},
      {"Button Highlight", Sys(0x14)},
      {"Button Shadow", Sys(0x10)},
      {"Button Text", Sys(0x12)},
      {"Caption Text", Sys(0x09)},
      {"Gradient Active Caption", Sys(0x1B)},
      {"Gradient Inactive Caption", Sys(0x1C)},
      {"Gray Text", Sys(0x11)},
      {"Highlight Background", Sys(0x0D)},
      {"Highlight Text", Sys(0x0E)},
      {"Hot Light", Sys(0x1A)},
      {"Inactive Border", Sys(0x0B)},
      {"Inactive Caption", Sys(0x03)},
      {"Inactive Caption Text", Sys(0x13)},
      {"Info Background", Sys(0x18)},
      {"Info Text", Sys(0x17)},
      {"Menu Background", Sys(0x04)},
      {"Menu Bar", Sys(0x1E)},
      {"Menu Highlight", Sys(0x1D)},
      {"Menu Text", Sys(0x07)},
      {"None", 0x1FFFFFFF},
      {"Scroll Bar", Sys(0x00)},
      {"3D Dark Shadow", Sys(0x15)},
      {"3D Light", Sys(0x16)},
      {"Window Background", Sys(0x05)},
      {"Window Frame", Sys(0x06)},
      {"Window Text", Sys(0x08)},
  };
  return table;
}

std::string ColorToName(int32_t color) {
  for (const ColorName& c : ColorNames())
    if (c.color == color) return c.name;
  return "Custom";
}

}  // namespace mardelle
