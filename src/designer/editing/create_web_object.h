#pragma once
// Placing a new object from the palette.
#include <cstdint>

namespace mardelle {

class Component;
class TMainWebForm;

// Creates an object of the class with this type code on the page at (x, y):
// the next free name of its class, the class's size and creation defaults,
// selected and not locked; the other objects keep their marks and the page
// is marked modified. None for a code the palette does not offer.
Component* CreateWebObject(TMainWebForm& page, int32_t code, int64_t x, int64_t y);

}  // namespace mardelle
