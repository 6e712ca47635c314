// The framework's fonts as the designer draws them.
#include "qt_shared/qt_fonts.h"

#include <gtest/gtest.h>

#include "web/font.h"

namespace mardelle {
namespace {

TEST(SurfaceFontsTest, PointsBecomePixelsAtNinetySixDotsPerInchWithinBounds) {
  struct Case {
    int32_t points;
    int pixels;
  } cases[] = {{8, 11}, {10, 13}, {12, 16}, {0, 13}, {-4, 13}, {1, 1}, {2000000000, 1024}};
  for (const Case& c : cases) {
    TIWFont f;
    f.SetSize(c.points);
    EXPECT_EQ(ObjectSurfaceFont(f).font.pixelSize(), c.pixels) << c.points;
  }
  EXPECT_EQ(ResetSurfaceFont().font.pixelSize(), 11);
  EXPECT_EQ(ResetSurfaceFont().font.family(), "DejaVu Sans");
  TIWFont named;
  named.SetFontName("ms sans serif");
  named.SetStyle(fsBold | fsItalic);
  QFont f = ObjectSurfaceFont(named, fsUnderline).font;
  EXPECT_EQ(f.family(), "DejaVu Sans");
  EXPECT_TRUE(f.bold() && f.italic() && f.underline() && !f.strikeOut());
}

}  // namespace
}  // namespace mardelle
