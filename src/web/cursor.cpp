#include "web/cursor.h"

namespace mardelle {

std::string CursorToCss(int16_t cursor) {
  // Indexed by -cursor: the stored cursor numbers run from 0 down to -22.
  static const char* const kCss[] = {
      "",            // 0 default
      "none",        // -1
      "default",     // -2 arrow
      "crosshair",   // -3 cross
      "text",        // -4 I-beam
      "move",        // -5 size
      "nesw-resize", // -6
      "ns-resize",   // -7
      "nwse-resize", // -8
      "ew-resize",   // -9
      "n-resize",    // -10 up arrow
      "wait",        // -11 hourglass
      "grabbing",    // -12 drag
      "no-drop",     // -13
      "col-resize",  // -14 horizontal split
      "row-resize",  // -15 vertical split
      "copy",        // -16 multi-drag
      "wait",        // -17 SQL wait
      "not-allowed", // -18 no
      "progress",    // -19 application start
      "help",        // -20
      "pointer",     // -21 hand point
      "move",        // -22 size all
  };
  int i = -static_cast<int>(cursor);
  if (i < 0 || i >= static_cast<int>(sizeof kCss / sizeof kCss[0])) return {};
  return kCss[i];
}

}  // namespace mardelle
