// Writes the design surface's picture of a page file, grid shown, as the
// designer shows the page when it opens it.
// Usage: page_picture PAGE_FILE OUT.png
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "designer/painting/surface_painter.h"
#include "model/main_web_form.h"

int main(int argc, char** argv) {
  using namespace mardelle;
  if (argc != 3) {
    std::fprintf(stderr, "usage: page_picture PAGE_FILE OUT.png\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  TMainWebForm page;
  if (!page.LoadPageFile(argv[1])) {
    std::fprintf(stderr, "page_picture: %s cannot be read\n", argv[1]);
    return 1;
  }
  if (!PaintSurface(page, SurfaceOptions{true}).save(argv[2], "PNG")) {
    std::fprintf(stderr, "page_picture: %s cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
