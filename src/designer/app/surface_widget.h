#pragma once
// The design surface as the window shows it: the page's picture, and the
// mouse and keys that reach it, handed on as signals in picture coordinates.
#include <QImage>
#include <QWidget>

namespace mardelle {

class SurfaceWidget : public QWidget {
  Q_OBJECT
 public:
  explicit SurfaceWidget(QWidget* parent = nullptr);

  void SetPicture(QImage picture);
  const QImage& Picture() const { return picture_; }
  // Hands the picture over for repainting in place; SetPicture gives it back.
  QImage TakePicture() { return std::move(picture_); }
  QSize sizeHint() const override { return picture_.size(); }

 signals:
  void MousePressed(QMouseEvent* event);
  void MouseMoved(QMouseEvent* event);
  void MouseReleased(QMouseEvent* event);
  void DoubleClicked(QMouseEvent* event);
  void KeyPressed(QKeyEvent* event);
  void ContextMenuWanted(const QPoint& globalPos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace mardelle
