#include "designer/app/surface_widget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace mardelle {

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
  // A click on the surface takes the keyboard focus: the keys edit the page.
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  if (size() != picture_.size()) {
    setFixedSize(picture_.size());
    updateGeometry();
  }
  update();
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  // Only the part being shown: the picture can be far larger than the view.
  QPainter g(this);
  const QRect shown = event->rect();
  g.drawImage(shown.topLeft(), picture_, shown);
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  emit MousePressed(event);
}
void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) { emit MouseMoved(event); }
void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) { emit MouseReleased(event); }
void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) { emit DoubleClicked(event); }
void SurfaceWidget::keyPressEvent(QKeyEvent* event) { emit KeyPressed(event); }
void SurfaceWidget::contextMenuEvent(QContextMenuEvent* event) { emit ContextMenuWanted(event->globalPos()); }

}  // namespace mardelle
