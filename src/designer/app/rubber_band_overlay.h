#pragma once
// The rubber band drawn over the surface's picture while a selection is
// dragged out: a dotted rectangle on a transparent layer, so the picture
// itself is never painted again for it.
#include <QRect>
#include <QWidget>
#include <optional>

namespace mardelle {

class RubberBandOverlay : public QWidget {
 public:
  explicit RubberBandOverlay(QWidget* surface);
  // The band's first and last pixel in both directions; none hides it.
  void SetBand(std::optional<QRect> band);
  const std::optional<QRect>& Band() const { return band_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<QRect> band_;
};

}  // namespace mardelle
