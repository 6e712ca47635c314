#pragma once
// Small pages for the painting tests: objects placed by name and box.
#include <cstdint>
#include <string>

#include "model/main_web_form.h"
#include "web/control.h"

namespace mardelle::test {

// A visual object shown on the page at (left, top) with the given size.
template <class C>
C* Place(TMainWebForm& page, const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height) {
  auto* c = new C(&page);
  c->SetParent(&page);
  c->SetName(name);
  c->Left = left;
  c->Top = top;
  c->Width = width;
  c->Height = height;
  return c;
}

// A database object with its icon at (left, top).
template <class C>
C* PlaceIcon(TMainWebForm& page, const std::string& name, int32_t left, int32_t top) {
  auto* c = new C(&page);
  c->SetName(name);
  c->Left = left;
  c->Top = top;
  return c;
}

inline void Select(Component& c, bool locked = false) { c.SetTag(c.Tag() | 1 | (locked ? 2 : 0)); }

}  // namespace mardelle::test
