#pragma once
// The page objects the surface edits, their selection and lock marks, and
// their place on the surface. Only components of a page class are page
// objects: what an object owns itself and a menu's own menu component are
// never selected, moved, deleted or restacked.
#include <cstdint>
#include <optional>
#include <vector>

#include "designer/editing/surface_geometry.h"

namespace mardelle {

class Component;
class TMainWebForm;

// Bits of Tag the designer uses; the other bits are kept as they are.
constexpr int32_t kSelectedMark = 1;
constexpr int32_t kLockedMark = 2;

// The side of a non-visual object's square on the surface.
constexpr int64_t kIconSide = 28;

bool IsSelected(const Component& c);
bool IsLocked(const Component& c);
// Sets or clears one mark; true when the Tag changed.
bool SetMark(Component& c, int32_t mark, bool on);

bool IsPageObject(const Component& c);
// The page's objects in component order (bottom of the stack first).
std::vector<Component*> PageObjects(const TMainWebForm& page);
// The one selected page object, or none when none or several are selected:
// what the views show of the selection.
Component* SingleSelected(const TMainWebForm& page);

// A page object's position and, for a visual object, its size. Database
// objects keep an icon position of their own; a timer sits at its control
// position; neither has a size on the surface.
class PlacedObject {
 public:
  // None for a component that is not a page object.
  static std::optional<PlacedObject> Of(Component& c);

  Component& Object() const { return *object_; }
  // Has a size of its own and resize handles.
  bool Visual() const { return width_ != nullptr; }
  // The box of every hit test: the object's pixels, or the icon square.
  PageBox Box() const;

  int64_t Left() const { return *left_; }
  int64_t Top() const { return *top_; }
  int64_t Width() const { return width_ ? *width_ : kIconSide; }
  int64_t Height() const { return height_ ? *height_ : kIconSide; }

  // Each returns true when a stored value changed.
  bool MoveTo(int64_t left, int64_t top);
  bool MoveBy(int64_t dx, int64_t dy) { return MoveTo(Left() + dx, Top() + dy); }
  // Visual objects only; the others are left alone (false).
  bool SetBounds(int64_t left, int64_t top, int64_t width, int64_t height);

 private:
  PlacedObject(Component* object, int32_t* left, int32_t* top, int32_t* width, int32_t* height)
      : object_(object), left_(left), top_(top), width_(width), height_(height) {}
  Component* object_;
  int32_t* left_;
  int32_t* top_;
  int32_t* width_;
  int32_t* height_;
};

}  // namespace mardelle
