#pragma once
// What the designer knows of each page class besides its record: palette
// place, size and the defaults a new object gets, by type code.
#include <cstdint>
#include <string_view>

namespace mardelle {

// The defaults a class gives a new object, besides its size.
struct CreationDefaults {
  bool textIsName = false;          // its text (caption or value) := its name
  bool linesAreName = false;        // Lines := one line, its name
  bool itemsAreName = false;        // Items := one item, its name
  bool friendlyNameIsName = false;  // own FriendlyName := its name
  bool useSize = false;             // UseSize := true
  bool openInTarget = false;        // UseTarget := true; URL := "http://"
  int32_t interval = 0;             // Interval, when not 0
  bool keepConnection = false;      // LoginPrompt := false; KeepConnection := true
};

struct ClassTableRow {
  int32_t code;
  const char* className;
  bool iconOnSurface;
  int32_t width, height;
  CreationDefaults defaults;
};

// The row of a type code, or none.
const ClassTableRow* FindClassTableRow(int32_t code);
// The row of a class name, or none: the table is where a class gets its code.
const ClassTableRow* FindClassTableRow(std::string_view className);

// A class's palette button: row 1 or 2 and its place among the row's class
// buttons; row 0 without a button.
struct PaletteButton {
  int row = 0;
  int position = -1;
};
PaletteButton FindPaletteButton(int32_t code);

}  // namespace mardelle
