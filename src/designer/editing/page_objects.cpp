#include "designer/editing/page_objects.h"

#include "designer/editing/type_codes.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/page_records.h"
#include "web/control.h"

namespace mardelle {

namespace {
bool Store(int32_t& field, int64_t value) {
  int32_t v = SaturateToInt32(value);
  if (field == v) return false;
  field = v;
  return true;
}
}  // namespace

bool IsSelected(const Component& c) { return (c.Tag() & kSelectedMark) != 0; }
bool IsLocked(const Component& c) { return (c.Tag() & kLockedMark) != 0; }

bool SetMark(Component& c, int32_t mark, bool on) {
  int32_t tag = on ? (c.Tag() | mark) : (c.Tag() & ~mark);
  if (tag == c.Tag()) return false;
  c.SetTag(tag);
  return true;
}

bool IsPageObject(const Component& c) { return PageRecordClassOf(c) != nullptr; }

std::vector<Component*> PageObjects(const TMainWebForm& page) {
  std::vector<Component*> objects;
  objects.reserve(static_cast<size_t>(page.ComponentCount()));
  for (int i = 0; i < page.ComponentCount(); ++i)
    if (IsPageObject(*page.Components(i))) objects.push_back(page.Components(i));
  return objects;
}

Component* SingleSelected(const TMainWebForm& page) {
  Component* only = nullptr;
  for (Component* c : PageObjects(page)) {
    if (!IsSelected(*c)) continue;
    if (only) return nullptr;
    only = c;
  }
  return only;
}

std::optional<PlacedObject> PlacedObject::Of(Component& c) {
  const PageRecordClass* cls = PageRecordClassOf(c);
  if (!cls) return std::nullopt;
  // The database objects keep an icon position of their own; every other
  // page object is a control. The class found says which type the object is.
  switch (cls->code) {
    case type_codes::kDBConnection: {
      auto& o = static_cast<WebDBConnection&>(c);
      return PlacedObject(&c, &o.Left, &o.Top, nullptr, nullptr);
    }
    case type_codes::kTable: {
      auto& o = static_cast<WebTable&>(c);
      return PlacedObject(&c, &o.Left, &o.Top, nullptr, nullptr);
    }
    case type_codes::kQuery: {
      auto& o = static_cast<WebQuery&>(c);
      return PlacedObject(&c, &o.Left, &o.Top, nullptr, nullptr);
    }
    default:
      break;
  }
  auto& o = static_cast<TIWControl&>(c);
  if (cls->iconOnSurface) return PlacedObject(&c, &o.Left, &o.Top, nullptr, nullptr);
  return PlacedObject(&c, &o.Left, &o.Top, &o.Width, &o.Height);
}

PageBox PlacedObject::Box() const {
  return {Left(), Top(), Left() + Width() - 1, Top() + Height() - 1};
}

bool PlacedObject::MoveTo(int64_t left, int64_t top) {
  bool changed = Store(*left_, left);
  return Store(*top_, top) || changed;
}

bool PlacedObject::SetBounds(int64_t left, int64_t top, int64_t width, int64_t height) {
  if (!Visual()) return false;
  bool changed = MoveTo(left, top);
  changed = Store(*width_, width) || changed;
  return Store(*height_, height) || changed;
}

}  // namespace mardelle
