#include "designer/painting/surface_painter.h"

#include <algorithm>
#include <cmath>

#include "designer/painting/object_painters.h"
#include "designer/painting/selection_handles.h"
#include "designer/painting/surface_canvas.h"
#include "model/main_web_form.h"
#include "qt_shared/qt_colors.h"
#include "qt_shared/qt_fonts.h"

namespace mardelle {

namespace {

// The page has no frame here: its client size is its size.
int64_t ClientWidth(const TMainWebForm& page) { return page.Width; }
int64_t ClientHeight(const TMainWebForm& page) { return page.Height; }

void DrawGrid(SurfaceCanvas& canvas, const TMainWebForm& page) {
  int64_t w = page.Width, h = page.Height;
  // Lines past the picture's edge would be clipped anyway: stop there.
  int64_t lastX = std::min(w / 32 + 1, canvas.Width() / 32), lastY = std::min(h / 32 + 1, canvas.Height() / 32);
  for (int64_t k = 1; k <= lastX; ++k) canvas.Line({32 * k, 0}, {32 * k, h}, kGridColor);
  for (int64_t k = 1; k <= lastY; ++k) canvas.Line({0, 32 * k}, {w, 32 * k}, kGridColor);
  int64_t tickX = std::min(w / 8 + 1, canvas.Width() / 8), tickY = std::min(h / 8 + 1, canvas.Height() / 8);
  for (int64_t k = 1; k <= tickX; ++k) {
    int64_t x = 8 * k;
    canvas.Line({x, 0}, {x, 3}, kSilver);
    canvas.Line({x, h - 1}, {x, h - 4}, kSilver);
  }
  for (int64_t k = 1; k <= tickY; ++k) {
    int64_t y = 8 * k;
    canvas.Line({0, y}, {3, y}, kSilver);
    canvas.Line({w - 1, y}, {w - 4, y}, kSilver);
  }
}

void PaintAllObjects(SurfaceCanvas& canvas, const TMainWebForm& page) {
  const SurfaceFont& reset = ResetSurfaceFont();
  for (int i = 0; i < page.ComponentCount(); ++i) {
    const Component& object = *page.Components(i);
    const ObjectPainter* painter = PainterOf(object);
    if (!painter) continue;
    // Every object starts from the same font, whatever the one before set.
    canvas.SetFont(reset);
    painter->paint(canvas, object);
  }
  DrawSelectionHandles(canvas, page);
}

}  // namespace

QSize SurfacePictureSize(const TMainWebForm& page) {
  auto side = [](int64_t client) { return std::clamp<int64_t>(client + 3, 1, kLargestSurfaceSide); };
  int64_t w = side(ClientWidth(page)), h = side(ClientHeight(page));
  if (w * h > kLargestSurfacePixels) {
    double scale = std::sqrt(static_cast<double>(kLargestSurfacePixels) / static_cast<double>(w * h));
    w = std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(w) * scale));
    h = std::max<int64_t>(1, std::min<int64_t>(static_cast<int64_t>(static_cast<double>(h) * scale),
                                               kLargestSurfacePixels / w));
  }
  return {static_cast<int>(w), static_cast<int>(h)};
}

QImage ResetSurface(const TMainWebForm& page) {
  QImage picture(SurfacePictureSize(page), QImage::Format_RGB32);
  picture.fill(SystemSurfaceColor(clWindow));
  return picture;
}

void RepaintSurface(QImage& picture, const TMainWebForm& page, const SurfaceOptions& options) {
  SurfaceCanvas canvas(picture);
  int64_t cw = ClientWidth(page), ch = ClientHeight(page);
  canvas.Fill({0, 0, cw, ch}, SurfaceColor(page.BackgroundColor, kWhite));
  if (options.displayGrid) DrawGrid(canvas, page);
  PaintAllObjects(canvas, page);
  canvas.Outline({0, 0, cw, ch}, kGray);
  canvas.Fill({page.Width, 0, canvas.Width(), canvas.Height()}, kWhite);
  canvas.Fill({0, page.Height, canvas.Width(), canvas.Height()}, kWhite);
}

QImage PaintSurface(const TMainWebForm& page, const SurfaceOptions& options) {
  QImage picture = ResetSurface(page);
  RepaintSurface(picture, page, options);
  return picture;
}

}  // namespace mardelle
