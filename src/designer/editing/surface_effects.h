#pragma once
// What an editing step answers besides the changes it reports to the page:
// only what belongs to the window alone (palette, cursor, rubber band,
// opening the inspector, an error box). The views, the selection shown
// included, follow the change records of the page's document.
#include <optional>
#include <string>

#include "designer/editing/surface_geometry.h"

namespace mardelle {

enum class SurfaceCursor { Arrow, SizeAll, SizeNWSE, SizeNS, SizeNESW, SizeWE };

struct SurfaceEffects {
  // Open the inspector window (a double click on the surface).
  bool openInspector = false;
  // Put the palette back on its "Select" button.
  bool paletteToSelect = false;
  std::optional<SurfaceCursor> cursor;
  // The rubber band to draw over the picture changed; none hides it.
  bool rubberBandChanged = false;
  std::optional<PageBox> rubberBand;
  // A failure to show in the error box once the rest is done.
  std::string error;
};

}  // namespace mardelle
