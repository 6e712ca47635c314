#pragma once
// The eight resize handles of a selected visual object and the hit test that
// tells the surface what a point touches.
#include <cstdint>

#include "designer/editing/page_objects.h"
#include "designer/editing/surface_geometry.h"

namespace mardelle {

constexpr int kHandleCount = 8;
// Half the side of a handle's square hit area.
constexpr int64_t kHandleReach = 3;

// The centre of handle 1 (top left) to 8 (middle left), clockwise, of an
// object at left, top with the given size; halves are truncated toward zero.
PagePoint HandleCentre(int handle, int64_t left, int64_t top, int64_t width, int64_t height);

// -1 when the object is not selected; else the handle (1..8) whose area holds
// the point, the highest number winning where areas overlap; else 0 when the
// point is inside the object's box; else -1. Non-visual objects have no
// handles: for them only 0 or -1.
int HitTestHandles(PagePoint p, const PlacedObject& object);

}  // namespace mardelle
