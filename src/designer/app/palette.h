#pragma once
// The object palette: two rows of buttons, each carrying the type code of the
// class it creates (0 for "Select").
#include <cstdint>
#include <string>
#include <vector>

namespace mardelle {

struct PaletteEntry {
  int32_t code;      // the object type code; 0: the selection tool
  std::string hint;  // the class name without "Web"
};

// The palette's rows in order.
std::vector<std::vector<PaletteEntry>> PaletteRows();

}  // namespace mardelle
