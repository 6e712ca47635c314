#pragma once
// The Edit menu's commands on the selected objects of a page. Each answers
// what the window must do afterwards; the page is marked modified only when
// something really changed.
#include "designer/editing/surface_effects.h"

namespace mardelle {

class Component;
class TMainWebForm;

// Frees one page object after clearing the references other objects of the
// page hold to it (a data set's data source or a connection).
void DeleteWebObject(TMainWebForm& page, Component& object);

// Locked objects are deleted too.
SurfaceEffects DeleteSelected(TMainWebForm& page);
SurfaceEffects LockSelected(TMainWebForm& page);
SurfaceEffects UnlockSelected(TMainWebForm& page);
SurfaceEffects SelectAll(TMainWebForm& page);
SurfaceEffects InversionSelect(TMainWebForm& page);
// The selected objects go on top (or to the bottom) of the stacking order.
SurfaceEffects BringToFront(TMainWebForm& page);
SurfaceEffects SendToBack(TMainWebForm& page);
// Positions of the selected, unlocked objects snap to the 8-pixel grid.
SurfaceEffects AlignToGrid(TMainWebForm& page);

// The grid position of one coordinate: ((v + 3) div 8) * 8, div truncating
// toward zero.
int64_t GridPosition(int64_t v);

}  // namespace mardelle
