#include "designer/editing/surface_editor.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "designer/editing/create_web_object.h"
#include "designer/editing/handles.h"
#include "designer/editing/page_objects.h"
#include "designer/editing/selection.h"
#include "model/main_web_form.h"

namespace mardelle {

namespace {

using namespace page_change;

// How one mouse step (dx, dy) changes an object by the handle held: each
// factor (-1, 0 or 1) multiplies dx for left and width, dy for top and height.
struct HandleStep {
  int left, top, width, height;
};
constexpr std::array<HandleStep, kHandleCount + 1> kHandleSteps{{
    {1, 1, 0, 0},    // 0 the body: move
    {1, 1, -1, -1},  // 1 top left
    {0, 1, 0, -1},   // 2 top middle
    {0, 1, 1, -1},   // 3 top right
    {0, 0, 1, 0},    // 4 middle right
    {0, 0, 1, 1},    // 5 bottom right
    {0, 0, 0, 1},    // 6 bottom middle
    {1, 0, -1, 1},   // 7 bottom left
    {1, 0, -1, 0},   // 8 middle left
}};

constexpr std::array<SurfaceCursor, kHandleCount + 1> kHandleCursors{{
    SurfaceCursor::SizeAll,
    SurfaceCursor::SizeNWSE, SurfaceCursor::SizeNS, SurfaceCursor::SizeNESW, SurfaceCursor::SizeWE,
    SurfaceCursor::SizeNWSE, SurfaceCursor::SizeNS, SurfaceCursor::SizeNESW, SurfaceCursor::SizeWE,
}};

// The page objects from the top of the stack down.
std::vector<PlacedObject> TopDown(const TMainWebForm& page) {
  std::vector<Component*> objects = PageObjects(page);
  std::vector<PlacedObject> placed;
  placed.reserve(objects.size());
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) placed.push_back(*PlacedObject::Of(**it));
  return placed;
}

}  // namespace

void SurfaceEditor::Reset() {
  mode_ = MouseMode::Idle;
  moved_ = false;
  hitHandle_ = -1;
  band_.reset();
}

SurfaceEffects SurfaceEditor::Create(PagePoint p) {
  SurfaceEffects e;
  int32_t code = paletteTool_;
  paletteTool_ = 0;  // one palette choice places one object
  e.paletteToSelect = true;
  if (CreateWebObject(page_, code, p.x, p.y)) ShowSelection(page_);
  return e;
}

SurfaceEffects SurfaceEditor::MousePress(PagePoint p, MouseButton button, KeyModifiers keys) {
  SurfaceEffects e;
  if (button != MouseButton::Left) return e;
  if (paletteTool_ != 0) return Create(p);

  moved_ = false;
  mode_ = MouseMode::RubberBand;
  if (!keys.ctrl) {
    hitHandle_ = -1;
    for (const PlacedObject& o : TopDown(page_)) {
      hitHandle_ = HitTestHandles(p, o);
      if (hitHandle_ == -1 && PointStrictlyInBox(o.Box(), p)) {
        // An unselected object: it alone becomes the selection below.
        last_ = p;
        mode_ = MouseMode::PendingSelection;
        SetMark(o.Object(), kSelectedMark, true);
        break;
      }
      if (hitHandle_ >= 0) {
        last_ = p;
        mode_ = MouseMode::Dragging;
        break;
      }
    }
  }
  if (mode_ == MouseMode::PendingSelection) {
    bool kept = false;
    for (const PlacedObject& o : TopDown(page_)) {
      bool keep = !kept && PointStrictlyInBox(o.Box(), p);
      if (keep) {
        kept = true;
        mode_ = MouseMode::Dragging;
        hitHandle_ = 0;
      }
      SetMark(o.Object(), kSelectedMark, keep);
    }
  }
  down_ = p;
  page_.Edited(PageChange::View(kSelection));
  return e;
}

bool SurfaceEditor::DragSelection(int64_t dx, int64_t dy) {
  std::vector<std::string> changed;
  const HandleStep& step = kHandleSteps[static_cast<size_t>(hitHandle_)];
  for (Component* c : PageObjects(page_)) {
    if (!IsSelected(*c) || IsLocked(*c)) continue;
    PlacedObject o = *PlacedObject::Of(*c);
    if (!o.Visual()) {
      if (hitHandle_ == 0 && o.MoveBy(dx, dy)) changed.push_back(c->Name());
      continue;
    }
    int64_t width = o.Width() + step.width * dx;
    int64_t height = o.Height() + step.height * dy;
    if (hitHandle_ != 0) {
      if (width <= 0) width = 1;
      if (height <= 0) height = 1;
    }
    if (o.SetBounds(o.Left() + step.left * dx, o.Top() + step.top * dy, width, height))
      changed.push_back(c->Name());
  }
  if (changed.empty()) return false;
  page_.Edited(PageChange::Edit(kGeometry, std::move(changed)));
  return true;
}

SurfaceEffects SurfaceEditor::MouseMove(PagePoint p, KeyModifiers keys) {
  SurfaceEffects e;
  switch (mode_) {
    case MouseMode::PendingSelection:
    case MouseMode::Dragging:
      moved_ = true;
      if (hitHandle_ >= 0 && hitHandle_ <= kHandleCount) DragSelection(p.x - last_.x, p.y - last_.y);
      last_ = p;
      break;
    case MouseMode::RubberBand:
      moved_ = true;
      band_ = OrderedBox(down_, p);
      e.rubberBandChanged = true;
      e.rubberBand = band_;
      break;
    case MouseMode::Idle:
      e.cursor = CursorAt(p);
      break;
  }
  return e;
}

SurfaceCursor SurfaceEditor::CursorAt(PagePoint p) const {
  for (const PlacedObject& o : TopDown(page_)) {
    if (!IsSelected(o.Object())) {
      if (PointInRect(o.Box(), p)) return SurfaceCursor::Arrow;
      continue;
    }
    int hit = HitTestHandles(p, o);
    if (hit >= 0) return kHandleCursors[static_cast<size_t>(hit)];
  }
  return SurfaceCursor::Arrow;
}

void SurfaceEditor::SelectInBand(bool toggle) {
  for (Component* c : PageObjects(page_)) {
    bool overlaps = BoxesOverlap(PlacedObject::Of(*c)->Box(), *band_);
    if (toggle) {
      if (overlaps) SetMark(*c, kSelectedMark, !IsSelected(*c));
    } else {
      SetMark(*c, kSelectedMark, overlaps);
    }
  }
}

void SurfaceEditor::SelectAtPoint(PagePoint p, bool toggle) {
  bool first = true;
  for (const PlacedObject& o : TopDown(page_)) {
    Component& c = o.Object();
    if (PointInRect(o.Box(), p)) {
      // Only the topmost object under the point changes.
      if (first) SetMark(c, kSelectedMark, toggle ? !IsSelected(c) : true);
      first = false;
    } else if (!toggle) {
      SetMark(c, kSelectedMark, false);
    }
  }
}

SurfaceEffects SurfaceEditor::MouseRelease(PagePoint p, MouseButton button, KeyModifiers keys) {
  if (mode_ != MouseMode::Dragging) {
    if (moved_ && band_)
      SelectInBand(keys.ctrl);
    else
      SelectAtPoint(p, keys.ctrl);
  }
  mode_ = MouseMode::Idle;
  moved_ = false;
  band_.reset();
  page_.Edited(PageChange::View(kSelection | kSelectionShown));
  SurfaceEffects e;
  e.rubberBandChanged = true;
  return e;
}

SurfaceEffects SurfaceEditor::DoubleClick(PagePoint p, MouseButton button, KeyModifiers keys) {
  SurfaceEffects e = MousePress(p, button, keys);
  e.openInspector = true;
  return e;
}

SurfaceEffects SurfaceEditor::KeyPress(SurfaceKey key, KeyModifiers keys) {
  SurfaceEffects e;
  int64_t dx = 0, dy = 0;
  switch (key) {
    case SurfaceKey::Left: dx = -1; break;
    case SurfaceKey::Right: dx = 1; break;
    case SurfaceKey::Up: dy = -1; break;
    case SurfaceKey::Down: dy = 1; break;
    case SurfaceKey::Other: return e;
  }
  if (!keys.ctrl && !keys.shift) return e;
  std::vector<std::string> changed;
  for (Component* c : PageObjects(page_)) {
    if (!IsSelected(*c) || IsLocked(*c)) continue;
    PlacedObject o = *PlacedObject::Of(*c);
    bool moved = false;
    if (keys.ctrl) {
      moved = o.MoveBy(dx, dy);
    } else if (o.Visual()) {
      int64_t width = std::max<int64_t>(o.Width() + dx, 2);
      int64_t height = std::max<int64_t>(o.Height() + dy, 2);
      moved = o.SetBounds(o.Left(), o.Top(), width, height);
    }
    if (moved) changed.push_back(c->Name());
  }
  if (!changed.empty()) page_.Edited(PageChange::Edit(kGeometry, std::move(changed)));
  return e;
}

}  // namespace mardelle
