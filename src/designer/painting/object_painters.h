#pragma once
// The painting routine of each page class, found through the class's type
// code, and the place each object takes on the surface.
#include <cstdint>
#include <string>

namespace mardelle {

class Component;
class SurfaceCanvas;

// Where an object stands: the box of a visual object, or the 28 x 28 icon of
// a timer or a database object.
struct ObjectPlace {
  int64_t left = 0, top = 0, width = 0, height = 0;
  bool icon = false;
};

constexpr int64_t kIconSize = 28;

struct ObjectPainter {
  std::string className;
  // Draws the object; the canvas holds the reset font when it is called.
  void (*paint)(SurfaceCanvas& canvas, const Component& object) = nullptr;
  // The object's position and size as it is painted (a size the class fits
  // is the fitted one); see PlaceOf.
  ObjectPlace (*place)(const Component& object) = nullptr;
  // Writes the fitted size into the object; none for classes that keep theirs.
  void (*fit)(Component& object) = nullptr;
  // Drawn as an icon at its position, as the class's description says.
  bool icon = false;
};

// Where the object stands on the surface: its box, or its icon's.
ObjectPlace PlaceOf(const ObjectPainter& painter, const Component& object);

// The painter of an object's class; none for an object of any other class.
const ObjectPainter* PainterOf(const Component& object);

}  // namespace mardelle
