#pragma once
// The design surface as a picture: a pure function from a page to an
// off-screen image. The picture is the page's size plus a 3-pixel strip
// right of and below it, each side clamped to 1..16384 pixels, and both
// shrunk in proportion where their area would pass kLargestSurfacePixels.
#include <QImage>
#include <QSize>
#include <cstdint>

namespace mardelle {

class TMainWebForm;

struct SurfaceOptions {
  bool displayGrid = true;  // the View menu's "Display Grid"
};

constexpr int kLargestSurfaceSide = 16384;
// 64 MB of picture: the largest page a file can describe costs no more.
constexpr int64_t kLargestSurfacePixels = int64_t{4096} * 4096;

QSize SurfacePictureSize(const TMainWebForm& page);

// A picture of the page's size cleared to the window colour.
QImage ResetSurface(const TMainWebForm& page);

// The whole repaint into a picture, keeping its size: background, grid,
// objects in component order, selection handles, page border and the area
// outside the page. Lists, radio groups and timers are drawn at their fitted
// sizes (FitObjectSizes writes those into the page).
void RepaintSurface(QImage& picture, const TMainWebForm& page, const SurfaceOptions& options);

// ResetSurface followed by RepaintSurface.
QImage PaintSurface(const TMainWebForm& page, const SurfaceOptions& options);

}  // namespace mardelle
