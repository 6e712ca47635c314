#pragma once
// Where the eight selection handles of an object stand on the surface.
#include <array>
#include <cstdint>

#include "designer/painting/surface_canvas.h"

namespace mardelle {

class Component;

struct HandleSet {
  // Centres of handles 1 to 8: the corners and edge middles, clockwise from
  // the top left corner.
  std::array<SurfacePoint, 8> centres;
  int64_t halfSize = 4;  // 3 for the icon of a timer or database object
};

// The handles of an object the surface draws; none for any other object.
bool HandlesOf(const Component& object, HandleSet& handles);

// Draws the handles of every selected object of the page's objects, white
// inside for a locked one.
void DrawSelectionHandles(SurfaceCanvas& canvas, const Component& page);

}  // namespace mardelle
