// Reads arbitrary bytes as a page in the designer and paints it: no crash,
// a picture of bounded size, and a page whose only change is the sizes the
// surface fits.
#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "designer/painting/size_fitting.h"
#include "designer/painting/surface_painter.h"
#include "model/main_web_form.h"
#include "web/control.h"

namespace {

using namespace mardelle;

// Large pages are painted at this size each way to keep runs fast; the
// picture's own limits have tests of their own.
constexpr int32_t kLargestFuzzedSide = 2048;

struct Geometry {
  int32_t left, top, width, height;
  bool operator==(const Geometry&) const = default;
};

std::vector<Geometry> GeometryOf(const TMainWebForm& page) {
  std::vector<Geometry> all;
  for (const TIWControl* c : page.OwnControls()) all.push_back({c->Left, c->Top, c->Width, c->Height});
  return all;
}

}  // namespace

// Font lookups inside the system's font configuration library keep memory
// that no pointer of ours reaches; those blocks are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TMainWebForm page;
  if (!page.LoadPageBytes(bytes)) return 0;
  page.Width = std::min(page.Width, kLargestFuzzedSide);
  page.Height = std::min(page.Height, kLargestFuzzedSide);

  for (bool grid : {true, false}) {
    std::vector<Geometry> before = GeometryOf(page);
    QImage picture = PaintSurface(page, SurfaceOptions{grid});
    if (picture.width() < 1 || picture.height() < 1 || picture.width() > kLargestSurfaceSide ||
        picture.height() > kLargestSurfaceSide)
      std::abort();
    if (GeometryOf(page) != before || page.Modified()) std::abort();  // painting changes nothing
  }
  FitObjectSizes(page);
  std::vector<Geometry> fitted = GeometryOf(page);
  FitObjectSizes(page);
  if (GeometryOf(page) != fitted) std::abort();  // fitting twice changes nothing more
  PaintSurface(page, SurfaceOptions{true});
  return 0;
}
