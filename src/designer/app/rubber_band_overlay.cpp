#include "designer/app/rubber_band_overlay.h"

#include <QPainter>
#include <QPen>

namespace mardelle {

RubberBandOverlay::RubberBandOverlay(QWidget* surface) : QWidget(surface) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void RubberBandOverlay::SetBand(std::optional<QRect> band) {
  if (band == band_) return;
  band_ = band;
  if (!band_) {
    hide();
    return;
  }
  // The surface changes size with the page: cover all of it.
  setGeometry(parentWidget()->rect());
  raise();
  show();
  update();
}

void RubberBandOverlay::paintEvent(QPaintEvent*) {
  if (!band_) return;
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setPen(QPen(Qt::black, 1, Qt::DotLine));
  g.setBrush(Qt::NoBrush);
  // A one-pixel pen outlines one pixel beyond a rectangle's right and bottom.
  g.drawRect(band_->adjusted(0, 0, -1, -1));
}

}  // namespace mardelle
