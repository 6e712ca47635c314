// The canvas conventions: exclusive right and bottom, lines that stop short
// of their end, and nothing outside the picture.
#include <gtest/gtest.h>

#include <QPainter>
#include <limits>

#include "designer/painting/pixel_probe.h"
#include "designer/painting/surface_canvas.h"
#include "qt_shared/qt_colors.h"
#include "qt_shared/qt_fonts.h"

namespace mardelle {
namespace {

using test::At;
using test::CountColor;

QImage Blank() {
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(kWhite);
  return img;
}

TEST(SurfaceCanvasTest, FillAndOutlineCoverLeftToRightMinusOne) {
  QImage img = Blank();
  {
    SurfaceCanvas c(img);
    c.Fill({2, 3, 6, 5}, kBlack);
    c.Outline({10, 10, 20, 15}, kGray);
  }
  EXPECT_EQ(CountColor(img, QRect(0, 0, 10, 10), kBlack), 4 * 2);
  EXPECT_EQ(At(img, 5, 4), kBlack);
  EXPECT_EQ(At(img, 6, 4), kWhite);
  EXPECT_EQ(At(img, 5, 5), kWhite);
  EXPECT_EQ(CountColor(img, QRect(10, 10, 10, 5), kGray), 2 * 10 + 2 * 3);
  EXPECT_EQ(At(img, 19, 14), kGray);
  EXPECT_EQ(At(img, 15, 12), kWhite);
}

TEST(SurfaceCanvasTest, LinesStopShortOfTheirEndInEitherDirection) {
  struct Case {
    SurfacePoint a, b;
    QRect covered;
  } cases[] = {
      {{2, 2}, {8, 2}, QRect(2, 2, 6, 1)},
      {{8, 4}, {2, 4}, QRect(3, 4, 6, 1)},
      {{5, 1}, {5, 9}, QRect(5, 1, 1, 8)},
      {{7, 9}, {7, 1}, QRect(7, 2, 1, 8)},
      {{3, 3}, {3, 3}, QRect()},
  };
  for (const Case& k : cases) {
    QImage img = Blank();
    {
      SurfaceCanvas c(img);
      c.Line(k.a, k.b, kBlack);
    }
    EXPECT_EQ(CountColor(img, img.rect(), kBlack), k.covered.width() * k.covered.height());
    EXPECT_EQ(CountColor(img, k.covered, kBlack), k.covered.width() * k.covered.height());
  }
}

TEST(SurfaceCanvasTest, DottedLinesColourEveryOtherPixel) {
  QImage img = Blank();
  {
    SurfaceCanvas c(img);
    c.Line({0, 5}, {40, 5}, kSilver, PenStyle::Dotted);
  }
  EXPECT_EQ(CountColor(img, img.rect(), kSilver), 20);
  EXPECT_NE(At(img, 10, 5), At(img, 11, 5));
}

TEST(SurfaceCanvasTest, HugeCoordinatesAreCutAtThePicture) {
  constexpr int64_t kFar = int64_t{1} << 40;
  QImage img = Blank();
  {
    SurfaceCanvas c(img);
    c.Fill({-kFar, -kFar, kFar, 2}, kBlack);
    c.Line({-kFar, 20}, {kFar, 20}, kGray);
    c.Outline({-kFar, -kFar, kFar, kFar}, kSilver);
    c.Text({-kFar, 10}, {-kFar, -kFar, kFar, kFar}, "far");
    c.Picture({kFar, kFar}, img);
  }
  EXPECT_EQ(CountColor(img, img.rect(), kBlack), 40 * 2);
  EXPECT_EQ(CountColor(img, img.rect(), kGray), 40);
  EXPECT_EQ(CountColor(img, img.rect(), kSilver), 0);
}

// Text comes from kept pictures; it must leave exactly the pixels that
// drawing it there, clipped, leaves.
TEST(SurfaceCanvasTest, KeptTextPicturesMatchTextDrawnDirectly) {
  struct Case {
    uint8_t style;
    int points;
    QRect clip;
  } cases[] = {
      {0, 8, QRect(0, 0, 300, 60)},           {fsBold, 10, QRect(0, 0, 300, 60)},
      {fsItalic, 14, QRect(0, 0, 300, 60)},   {fsUnderline | fsStrikeOut, 12, QRect(0, 0, 300, 60)},
      {fsItalic | fsBold, 20, QRect(25, 12, 40, 9)}, {0, 10, QRect(0, 0, 12, 60)},
  };
  // Text too long to keep is drawn directly.
  const std::string longText = std::string(100000, 'W');
  for (const Case& k : cases) {
    for (int pass = 0; pass < 3; ++pass) {  // made, drawn directly, then kept
      TIWFont webFont;
      webFont.SetSize(k.points);
      webFont.SetStyle(k.style);
      webFont.SetColor(0x00336699);
      SurfaceFont f = ObjectSurfaceFont(webFont);
      QImage kept(300, 60, QImage::Format_RGB32), direct(300, 60, QImage::Format_RGB32);
      kept.fill(kWhite);
      direct.fill(kWhite);
      const std::string text = pass == 1 ? longText : std::string("Wafer [Text1] fj");
      {
        SurfaceCanvas c(kept);
        c.SetFont(f);
        c.Text({10, 8}, {k.clip.left(), k.clip.top(), k.clip.right() + 1, k.clip.bottom() + 1}, text);
      }
      {
        QPainter p(&direct);
        p.setClipRect(k.clip);
        p.setFont(f.font);
        p.setPen(f.color);
        p.drawText(QPoint(10, 8 + QFontMetrics(f.font).ascent()), QString::fromStdString(text));
      }
      EXPECT_EQ(kept, direct) << int(k.style) << " " << k.points << " pass " << pass;
      EXPECT_GT(CountColor(kept, kept.rect(), f.color), 0);
    }
  }
}

}  // namespace
}  // namespace mardelle
