#pragma once
// Which object the inspector shows, and selecting one object by its name.
#include <string>

#include "designer/editing/surface_effects.h"

namespace mardelle {

class TMainWebForm;

// The one selected page object for the inspector, or none (the page) when
// none or several are selected.
SurfaceEffects ShowSelectedInInspector(const TMainWebForm& page);

// Selects exactly the object of this name (letter case counts) and clears
// every other object's selection mark; the page is not marked modified.
SurfaceEffects SelectObjectByName(TMainWebForm& page, const std::string& name);

}  // namespace mardelle
