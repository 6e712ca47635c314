#pragma once
// What an editing step answers besides the changes it reports to the page:
// the views the step touches (repaint, object list, the selection shown), and
// what belongs to the window alone (palette, cursor, rubber band, opening the
// inspector). The window takes the selection shown and its own parts from
// here; the views themselves follow the page's document.
#include <optional>
#include <string>

#include "designer/editing/surface_geometry.h"

namespace mardelle {

class Component;

enum class SurfaceCursor { Arrow, SizeAll, SizeNWSE, SizeNS, SizeNESW, SizeWE };

struct SurfaceEffects {
  // Paint the page again.
  bool repaint = false;
  // Reload the inspector's list of the page's objects.
  bool reloadObjectList = false;
  // Show inspectorObject in the inspector: the one selected object, or none
  // for the page's own properties.
  bool showInInspector = false;
  Component* inspectorObject = nullptr;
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

  // Adds what a later step asks; its answers replace earlier ones.
  void Add(const SurfaceEffects& later) {
    repaint = repaint || later.repaint;
    reloadObjectList = reloadObjectList || later.reloadObjectList;
    if (later.showInInspector) {
      showInInspector = true;
      inspectorObject = later.inspectorObject;
    }
    openInspector = openInspector || later.openInspector;
    paletteToSelect = paletteToSelect || later.paletteToSelect;
    if (later.cursor) cursor = later.cursor;
    if (later.rubberBandChanged) {
      rubberBandChanged = true;
      rubberBand = later.rubberBand;
    }
    if (!later.error.empty()) error = later.error;
  }
};

}  // namespace mardelle
