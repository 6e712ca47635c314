#pragma once
// The design surface's mouse and key state machine: events in page pixels
// come in; what they change (and the selection shown) is reported to the
// page, and each answers what belongs to the window alone (palette, cursor,
// rubber band, opening the inspector). The window only forwards events.
#include <cstdint>
#include <optional>

#include "designer/editing/surface_effects.h"
#include "designer/editing/surface_geometry.h"

namespace mardelle {

class TMainWebForm;

enum class MouseButton { Left, Right, Middle };
enum class SurfaceKey { Left, Right, Up, Down, Other };

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
};

// The gesture in progress.
enum class MouseMode { Idle = -1, RubberBand = 0, PendingSelection = 1, Dragging = 2 };

class SurfaceEditor {
 public:
  explicit SurfaceEditor(TMainWebForm& page) : page_(page) {}

  // The palette button that is down: a type code, or 0 for "Select".
  int32_t PaletteTool() const { return paletteTool_; }
  void SetPaletteTool(int32_t code) { paletteTool_ = code; }

  SurfaceEffects MousePress(PagePoint p, MouseButton button, KeyModifiers keys);
  SurfaceEffects MouseMove(PagePoint p, KeyModifiers keys);
  // Any button; a popup menu belongs after this answer.
  SurfaceEffects MouseRelease(PagePoint p, MouseButton button, KeyModifiers keys);
  // The second press of a double click: a press that also opens the inspector.
  SurfaceEffects DoubleClick(PagePoint p, MouseButton button, KeyModifiers keys);
  // Arrows with Ctrl move and with Shift resize the selection; nothing else acts.
  SurfaceEffects KeyPress(SurfaceKey key, KeyModifiers keys);

  // Forgets any gesture in progress (another page was opened).
  void Reset();

  enum MouseMode Mode() const { return mode_; }
  bool Moved() const { return moved_; }
  int HitHandle() const { return hitHandle_; }
  // The rubber band being drawn, if any.
  std::optional<PageBox> RubberBand() const { return band_; }

 private:
  SurfaceEffects Create(PagePoint p);
  // One drag or resize step of every selected, unlocked object.
  bool DragSelection(int64_t dx, int64_t dy);
  SurfaceCursor CursorAt(PagePoint p) const;
  void SelectInBand(bool toggle);
  void SelectAtPoint(PagePoint p, bool toggle);

  TMainWebForm& page_;
  int32_t paletteTool_ = 0;
  enum MouseMode mode_ = MouseMode::Idle;
  bool moved_ = false;
  int hitHandle_ = -1;
  PagePoint last_, down_;
  std::optional<PageBox> band_;
};

}  // namespace mardelle
