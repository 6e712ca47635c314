#include "designer/painting/selection_handles.h"

#include "core/component.h"
#include "designer/painting/object_painters.h"
#include "qt_shared/qt_colors.h"

namespace mardelle {

namespace {
constexpr int32_t kSelectedMark = 1;
constexpr int32_t kLockedMark = 2;
}  // namespace

bool HandlesOf(const Component& object, HandleSet& handles) {
  const ObjectPainter* painter = PainterOf(object);
  if (!painter) return false;
  ObjectPlace p = PlaceOf(*painter, object);
  // Both corners inclusive; the middles truncate toward zero.
  int64_t x1 = p.left, y1 = p.top, x2 = p.left + p.width - 1, y2 = p.top + p.height - 1;
  int64_t mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  handles.centres = {SurfacePoint{x1, y1}, {mx, y1}, {x2, y1}, {x2, my}, {x2, y2}, {mx, y2}, {x1, y2}, {x1, my}};
  handles.halfSize = p.icon ? 3 : 4;
  return true;
}

void DrawSelectionHandles(SurfaceCanvas& canvas, const Component& page) {
  for (int i = 0; i < page.ComponentCount(); ++i) {
    const Component& object = *page.Components(i);
    if (!(object.Tag() & kSelectedMark)) continue;
    HandleSet handles;
    if (!HandlesOf(object, handles)) continue;
    int64_t h = handles.halfSize;
    QColor fill = (object.Tag() & kLockedMark) ? kWhite : h == 3 ? kSilver : kBlack;
    for (const SurfacePoint& c : handles.centres) {
      SurfaceRect square{c.x - h, c.y - h, c.x + h, c.y + h};
      canvas.Fill(square, fill);
      canvas.Outline(square, kBlack);
    }
  }
}

}  // namespace mardelle
