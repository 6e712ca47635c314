#include "designer/app/surface_editing.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <stdexcept>

#include "designer/app/main_window.h"
#include "designer/app/rubber_band_overlay.h"
#include "designer/app/surface_widget.h"
#include "designer/editing/edit_commands.h"
#include "designer/editing/object_clipboard.h"
#include "designer/editing/surface_editor.h"
#include "designer/editing/system_object_clipboard.h"
#include "model/main_web_form.h"

namespace mardelle {

namespace {

PagePoint PointOf(const QMouseEvent* event) {
  QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

MouseButton ButtonOf(const QMouseEvent* event) {
  switch (event->button()) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    default: return MouseButton::Middle;
  }
}

KeyModifiers KeysOf(Qt::KeyboardModifiers m) {
  return {(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0};
}

SurfaceKey KeyOf(int key) {
  switch (key) {
    case Qt::Key_Left: return SurfaceKey::Left;
    case Qt::Key_Right: return SurfaceKey::Right;
    case Qt::Key_Up: return SurfaceKey::Up;
    case Qt::Key_Down: return SurfaceKey::Down;
    default: return SurfaceKey::Other;
  }
}

Qt::CursorShape ShapeOf(SurfaceCursor c) {
  switch (c) {
    case SurfaceCursor::SizeAll: return Qt::SizeAllCursor;
    case SurfaceCursor::SizeNWSE: return Qt::SizeFDiagCursor;
    case SurfaceCursor::SizeNS: return Qt::SizeVerCursor;
    case SurfaceCursor::SizeNESW: return Qt::SizeBDiagCursor;
    case SurfaceCursor::SizeWE: return Qt::SizeHorCursor;
    case SurfaceCursor::Arrow: break;
  }
  return Qt::ArrowCursor;
}

// A band in page pixels as the widget's rectangle, kept within int range.
QRect BandRect(const PageBox& b) {
  auto c = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -1, 1 << 20)); };
  return QRect(QPoint(c(b.left), c(b.top)), QPoint(c(b.right), c(b.bottom)));
}

}  // namespace

SurfaceEditing::SurfaceEditing(MainWindow& window, std::unique_ptr<ObjectClipboard> clipboard)
    : QObject(&window),
      window_(window),
      clipboard_(clipboard ? std::move(clipboard) : std::make_unique<SystemObjectClipboard>()),
      editor_(std::make_unique<SurfaceEditor>(window.Page())),
      overlay_(new RubberBandOverlay(window.Surface())) {
  SurfaceWidget* surface = window.Surface();
  connect(surface, &SurfaceWidget::MousePressed, this, &SurfaceEditing::Press);
  connect(surface, &SurfaceWidget::MouseMoved, this, &SurfaceEditing::Move);
  connect(surface, &SurfaceWidget::MouseReleased, this, &SurfaceEditing::Release);
  connect(surface, &SurfaceWidget::DoubleClicked, this, &SurfaceEditing::DoubleClick);
  connect(surface, &SurfaceWidget::KeyPressed, this, &SurfaceEditing::Key);
  window.Document().AddListener(this);
  InstallCommands();
}

SurfaceEditing::~SurfaceEditing() = default;

void SurfaceEditing::DocumentChanged(const PageChange& change) {
  if (!change.Has(page_change::kPageSwitched)) return;
  editor_->Reset();
  overlay_->SetBand(std::nullopt);
}

void SurfaceEditing::Run(const std::function<SurfaceEffects()>& step) {
  SurfaceEffects effects;
  {
    // The views follow once the whole step is done.
    PageDocument::Step documentStep(window_.Document());
    effects = step();
  }
  Apply(effects);
}

void SurfaceEditing::Apply(const SurfaceEffects& e) {
  if (e.paletteToSelect) window_.ResetPalette();
  if (e.rubberBandChanged) overlay_->SetBand(e.rubberBand ? std::optional<QRect>(BandRect(*e.rubberBand)) : std::nullopt);
  if (e.cursor) window_.Surface()->setCursor(ShapeOf(*e.cursor));
  if (e.openInspector) window_.Run(Command::ObjectInspector);
  if (!e.error.empty()) throw std::runtime_error(e.error);
}

void SurfaceEditing::Press(QMouseEvent* event) {
  window_.Guard([&] {
    editor_->SetPaletteTool(window_.PaletteTag());
    Run([&] { return editor_->MousePress(PointOf(event), ButtonOf(event), KeysOf(event->modifiers())); });
  });
}

void SurfaceEditing::Move(QMouseEvent* event) {
  window_.Guard([&] { Run([&] { return editor_->MouseMove(PointOf(event), KeysOf(event->modifiers())); }); });
}

void SurfaceEditing::Release(QMouseEvent* event) {
  window_.Guard([&] {
    Run([&] { return editor_->MouseRelease(PointOf(event), ButtonOf(event), KeysOf(event->modifiers())); });
  });
  if (event->button() == Qt::RightButton) window_.SurfaceMenu()->popup(event->globalPosition().toPoint());
}

void SurfaceEditing::DoubleClick(QMouseEvent* event) {
  window_.Guard([&] {
    editor_->SetPaletteTool(window_.PaletteTag());
    Run([&] { return editor_->DoubleClick(PointOf(event), ButtonOf(event), KeysOf(event->modifiers())); });
  });
}

void SurfaceEditing::Key(QKeyEvent* event) {
  window_.Guard([&] { Run([&] { return editor_->KeyPress(KeyOf(event->key()), KeysOf(event->modifiers())); }); });
}

void SurfaceEditing::InstallCommands() {
  TMainWebForm& page = window_.Page();
  auto on = [this](Command c, std::function<SurfaceEffects()> command) {
    window_.SetCommandHandler(c, [this, command = std::move(command)] { Run(command); });
  };
  on(Command::Copy, [this, &page] {
    CopyObjects(page, *clipboard_);
    return SurfaceEffects{};
  });
  on(Command::Paste, [this, &page] { return PasteObjects(page, *clipboard_); });
  on(Command::Delete, [&page] { return DeleteSelected(page); });
  on(Command::Lock, [&page] { return LockSelected(page); });
  on(Command::Unlock, [&page] { return UnlockSelected(page); });
  on(Command::SelectAll, [&page] { return SelectAll(page); });
  on(Command::InversionSelect, [&page] { return InversionSelect(page); });
  on(Command::BringToFront, [&page] { return BringToFront(page); });
  on(Command::SendToBack, [&page] { return SendToBack(page); });
  on(Command::AlignToGrid, [&page] { return AlignToGrid(page); });
}

}  // namespace mardelle
