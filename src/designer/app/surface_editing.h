#pragma once
// Connects the surface widget's mouse and keys, and the Edit commands, to the
// editing logic. Each step runs as one step of the page's document, whose
// views follow what it changed; this carries out only what belongs to the
// surface itself: palette, cursor, rubber band, the inspector opened. The
// popup menu opens after the release has selected, since this platform asks
// for it at the press.
#include <QObject>
#include <functional>
#include <memory>

#include "designer/editing/object_clipboard.h"
#include "designer/editing/page_document.h"
#include "designer/editing/surface_effects.h"

class QKeyEvent;
class QMouseEvent;

namespace mardelle {

class Component;
class SurfaceEditor;
class MainWindow;
class RubberBandOverlay;

class SurfaceEditing : public QObject, private DocumentListener {
 public:
  // Works on the window's page and surface; the clipboard is the system's
  // unless another is given.
  explicit SurfaceEditing(MainWindow& window, std::unique_ptr<ObjectClipboard> clipboard = nullptr);
  ~SurfaceEditing() override;

  SurfaceEditor& Editor() { return *editor_; }
  RubberBandOverlay& Overlay() { return *overlay_; }

 private:
  void Press(QMouseEvent* event);
  void Move(QMouseEvent* event);
  void Release(QMouseEvent* event);
  void DoubleClick(QMouseEvent* event);
  void Key(QKeyEvent* event);
  // Runs one step of the logic and carries out its answer; a failure it
  // reports reaches the error box.
  void Run(const std::function<SurfaceEffects()>& step);
  void Apply(const SurfaceEffects& effects);
  // Another page: any gesture in progress is forgotten.
  void DocumentChanged(const PageChange& change) override;
  void InstallCommands();

  MainWindow& window_;
  std::unique_ptr<ObjectClipboard> clipboard_;
  std::unique_ptr<SurfaceEditor> editor_;
  RubberBandOverlay* overlay_;
};

}  // namespace mardelle
