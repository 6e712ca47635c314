#pragma once
// Connects the surface widget's mouse and keys, and the Edit commands, to the
// editing logic, and carries out what each step answers: repaint, palette,
// cursor, rubber band, inspector. The popup menu opens after the release has
// selected, since this platform asks for it at the press.
#include <QObject>
#include <functional>
#include <memory>

#include "designer/editing/object_clipboard.h"
#include "designer/editing/surface_effects.h"

class QKeyEvent;
class QMouseEvent;

namespace mardelle {
class Component;
class SurfaceEditor;
}  // namespace mardelle

namespace mardelle::designer {

class MainWindow;
class RubberBandOverlay;

class SurfaceEditing : public QObject {
 public:
  // Works on the window's page and surface; the clipboard is the system's
  // unless another is given.
  explicit SurfaceEditing(MainWindow& window, std::unique_ptr<ObjectClipboard> clipboard = nullptr);
  ~SurfaceEditing() override;

  // What the inspector hears of the surface (none until there is one).
  std::function<void()> reloadObjectList;
  std::function<void(Component*)> showObject;

  SurfaceEditor& Editor() { return *editor_; }
  RubberBandOverlay& Overlay() { return *overlay_; }

 private:
  void Press(QMouseEvent* event);
  void Move(QMouseEvent* event);
  void Release(QMouseEvent* event);
  void DoubleClick(QMouseEvent* event);
  void Key(QKeyEvent* event);
  // Carries out one step's answer; a failure it reports reaches the error box.
  void Apply(const SurfaceEffects& effects);
  void InstallCommands();

  MainWindow& window_;
  std::unique_ptr<ObjectClipboard> clipboard_;
  std::unique_ptr<SurfaceEditor> editor_;
  RubberBandOverlay* overlay_;
};

}  // namespace mardelle::designer
