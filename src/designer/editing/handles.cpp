#include "designer/editing/handles.h"

namespace mardelle {

PagePoint HandleCentre(int handle, int64_t left, int64_t top, int64_t width, int64_t height) {
  int64_t right = left + width - 1;
  int64_t bottom = top + height - 1;
  int64_t midX = left + width / 2;
  int64_t midY = top + height / 2;
  switch (handle) {
    case 1: return {left, top};
    case 2: return {midX, top};
    case 3: return {right, top};
    case 4: return {right, midY};
    case 5: return {right, bottom};
    case 6: return {midX, bottom};
    case 7: return {left, bottom};
    default: return {left, midY};
  }
}

int HitTestHandles(PagePoint p, const PlacedObject& object) {
  if (!IsSelected(object.Object())) return -1;
  if (object.Visual()) {
    for (int handle = kHandleCount; handle >= 1; --handle) {
      PagePoint c = HandleCentre(handle, object.Left(), object.Top(), object.Width(), object.Height());
      PageBox area{c.x - kHandleReach, c.y - kHandleReach, c.x + kHandleReach, c.y + kHandleReach};
      if (PointInRect(area, p)) return handle;
    }
  }
  return PointInRect(object.Box(), p) ? 0 : -1;
}

}  // namespace mardelle
