// The surface picture: size, background, grid, border, outside area,
// stacking and selection handles, probed pixel by pixel.
#include <gtest/gtest.h>

#include <limits>

#include "designer/painting/page_builder.h"
#include "designer/painting/pixel_probe.h"
#include "designer/painting/size_fitting.h"
#include "designer/painting/surface_painter.h"
#include "model/objects/container_objects.h"
#include "model/objects/database_objects.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"
#include "qt_shared/qt_colors.h"

namespace mardelle {
namespace {

using test::At;
using test::CountColor;
using test::Place;
using test::PlaceIcon;
using test::Select;

class SurfaceTest : public ::testing::Test {
 protected:
  SurfaceTest() {
    page.Width = 800;
    page.Height = 600;
  }
  QImage Paint(bool grid = true) { return PaintSurface(page, SurfaceOptions{grid}); }
  TMainWebForm page;
};

TEST_F(SurfaceTest, PictureIsThePageAndAStripOfThreePixelsClampedToItsLimits) {
  struct Case {
    int32_t w, h;
    QSize size;
  } cases[] = {
      {800, 600, {803, 603}},
      {0, 0, {3, 3}},
      {-50, -3, {1, 1}},
      {std::numeric_limits<int32_t>::max(), 100, {kLargestSurfaceSide, 103}},
      {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), {1, kLargestSurfaceSide}},
      // Past the area bound both sides shrink alike: the largest page is 64 MB of picture.
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), {4096, 4096}},
      {16381, 4093, {8192, 2048}},
  };
  for (const Case& c : cases) {
    page.Width = c.w;
    page.Height = c.h;
    QImage img = Paint();
    EXPECT_EQ(img.size(), c.size) << c.w << " x " << c.h;
    EXPECT_LE(img.sizeInBytes(), qsizetype{64} << 20) << c.w << " x " << c.h;
    EXPECT_EQ(page.Width, c.w);  // the page's own values stay
    EXPECT_EQ(page.Height, c.h);
  }
}

TEST_F(SurfaceTest, BackgroundIsWhiteWithoutAColourAndTheColourOtherwise) {
  QImage img = Paint(false);
  EXPECT_EQ(At(img, 400, 300), kWhite);
  page.BackgroundColor = 0x00FF8000;  // blue 255, green 128, red 0
  img = Paint(false);
  EXPECT_EQ(At(img, 400, 300), QColor(0, 128, 255));
  page.BackgroundColor = static_cast<int32_t>(0xFF00000F);  // button face, from the system table
  img = Paint(false);
  EXPECT_EQ(At(img, 400, 300), SystemSurfaceColor(clBtnFace));
}

TEST_F(SurfaceTest, GridLinesEveryThirtyTwoPixelsAndTicksEveryEightInsideTheBorder) {
  QImage img = Paint();
  for (int x = 32; x <= 768; x += 32) EXPECT_EQ(At(img, x, 100), kGridColor) << x;
  for (int y = 32; y <= 576; y += 32) EXPECT_EQ(At(img, 100, y), kGridColor) << y;
  EXPECT_EQ(At(img, 33, 100), kWhite);
  EXPECT_EQ(At(img, 100, 33), kWhite);
  // Ticks: the first pixel lies under the border, two stay visible.
  for (int x : {8, 16, 24, 400, 792}) {
    EXPECT_EQ(At(img, x, 0), kGray) << x;
    EXPECT_EQ(At(img, x, 1), kSilver) << x;
    EXPECT_EQ(At(img, x, 2), kSilver) << x;
    EXPECT_NE(At(img, x, 3), kSilver) << x;
    EXPECT_EQ(At(img, x, 599), kGray) << x;
    EXPECT_EQ(At(img, x, 598), kSilver) << x;
    EXPECT_EQ(At(img, x, 597), kSilver) << x;
  }
  for (int y : {8, 296, 592}) {
    EXPECT_EQ(At(img, 1, y), kSilver) << y;
    EXPECT_EQ(At(img, 2, y), kSilver) << y;
    EXPECT_EQ(At(img, 798, y), kSilver) << y;
    EXPECT_EQ(At(img, 797, y), kSilver) << y;
  }
  EXPECT_EQ(At(img, 12, 1), kWhite);  // between ticks
}

TEST_F(SurfaceTest, WithoutTheGridNeitherLinesNorTicks) {
  QImage img = Paint(false);
  EXPECT_EQ(CountColor(img, QRect(1, 1, 798, 598), kGridColor), 0);
  EXPECT_EQ(CountColor(img, QRect(1, 1, 798, 598), kSilver), 0);
}

TEST_F(SurfaceTest, BorderIsGrayAndTheOutsideIsWhiteOverWhatReachesPastThePage) {
  auto* e = Place<WebEdit>(page, "Edit1", 700, 500, 300, 300);
  e->BGColor = 0x000000FF;  // red
  Select(*e);
  QImage img = Paint();
  EXPECT_EQ(At(img, 0, 300), kGray);
  EXPECT_EQ(At(img, 799, 300), kGray);
  EXPECT_EQ(At(img, 400, 599), kGray);
  EXPECT_EQ(At(img, 799, 550), kGray);  // the border lies over the object
  EXPECT_EQ(At(img, 750, 550), QColor(255, 0, 0));
  // Past the page: the strip and whatever the object and its handles reached.
  EXPECT_EQ(CountColor(img, QRect(800, 0, 3, 603), kWhite), 3 * 603);
  EXPECT_EQ(CountColor(img, QRect(0, 600, 803, 3), kWhite), 803 * 3);
}

TEST_F(SurfaceTest, LaterObjectsLieOverEarlierOnes) {
  auto* a = Place<WebEdit>(page, "A", 100, 100, 100, 50);
  a->BGColor = 0x000000FF;
  auto* b = Place<WebEdit>(page, "B", 150, 120, 100, 50);
  b->BGColor = 0x00FF0000;
  EXPECT_EQ(At(Paint(), 170, 140), QColor(0, 0, 255));
  b->SetComponentIndex(0);  // sent to the back
  EXPECT_EQ(At(Paint(), 170, 140), QColor(255, 0, 0));
}

// The centres of the eight handles of a 100 x 40 object at (10, 10).
const QPoint kCentres[] = {{10, 10}, {59, 10}, {109, 10}, {109, 29}, {109, 49}, {59, 49}, {10, 49}, {10, 29}};

TEST_F(SurfaceTest, SelectedObjectsGetBlackHandlesAndLockedOnesWhiteHandles) {
  struct Case {
    bool selected, locked;
    QColor fill;
  } cases[] = {{true, false, kBlack}, {true, true, kWhite}};
  for (const Case& c : cases) {
    page.ClearPage();
    auto* region = Place<WebRegion>(page, "Region1", 10, 10, 100, 40);
    region->SetTag((c.selected ? 1 : 0) | (c.locked ? 2 : 0));
    QImage img = Paint(false);
    for (QPoint p : kCentres) {
      // An 8 x 8 square from the centre - 4 to the centre + 3, outlined black.
      EXPECT_EQ(At(img, p.x() - 4, p.y() - 4), kBlack) << p.x() << "," << p.y();
      EXPECT_EQ(At(img, p.x() + 3, p.y() + 3), kBlack) << p.x() << "," << p.y();
      EXPECT_EQ(At(img, p.x() - 3, p.y() - 3), c.fill) << p.x() << "," << p.y();
      EXPECT_EQ(At(img, p.x() + 2, p.y() + 2), c.fill) << p.x() << "," << p.y();
      EXPECT_NE(At(img, p.x() + 4, p.y() + 4), kBlack) << p.x() << "," << p.y();
    }
  }
}

TEST_F(SurfaceTest, UnselectedObjectsGetNoHandlesLockedOrNot) {
  for (int32_t tag : {0, 2}) {
    page.ClearPage();
    Place<WebRegion>(page, "Region1", 10, 10, 100, 40)->SetTag(tag);
    QImage img = Paint(false);
    EXPECT_EQ(CountColor(img, QRect(1, 1, 200, 100), kBlack), 0) << tag;
  }
}

TEST_F(SurfaceTest, TimersAndDatabaseObjectsGetSilverSixPixelHandlesAroundTheirIcon) {
  auto* timer = Place<WebTimer>(page, "Timer1", 100, 100, 100, 50);
  auto* query = PlaceIcon<WebQuery>(page, "Query1", 300, 100);
  Select(*timer);
  Select(*query);
  QImage img = Paint(false);
  for (int left : {100, 300}) {
    // Centres (left, 100) ... (left + 27, 127); mx = left + 13.
    for (QPoint p : {QPoint(left, 100), QPoint(left + 13, 100), QPoint(left + 27, 113), QPoint(left + 27, 127)}) {
      EXPECT_EQ(At(img, p.x() - 3, p.y() - 3), kBlack) << p.x() << "," << p.y();
      EXPECT_EQ(At(img, p.x() + 2, p.y() + 2), kBlack) << p.x() << "," << p.y();
      EXPECT_EQ(At(img, p.x() - 2, p.y() - 2), kSilver) << p.x() << "," << p.y();
      EXPECT_EQ(At(img, p.x() + 1, p.y() + 1), kSilver) << p.x() << "," << p.y();
    }
  }
  // Not around the timer's own 100 x 50 box.
  EXPECT_NE(At(img, 199, 149), kBlack);
  EXPECT_NE(At(img, 196, 146), kSilver);
}

TEST_F(SurfaceTest, PaintingChangesNothingInThePageAndTheFittingPassOnlySizes) {
  auto* timer = Place<WebTimer>(page, "Timer1", 100, 100, 100, 50);
  auto* list = Place<WebList>(page, "List1", 10, 300, 500, 500);
  list->Items = {"a", "b"};
  Paint();
  EXPECT_EQ(timer->Width, 100);
  EXPECT_EQ(list->Width, 500);
  FitObjectSizes(page);
  EXPECT_EQ(timer->Width, 28);
  EXPECT_EQ(timer->Height, 28);
  EXPECT_LT(list->Width, 100);
  EXPECT_FALSE(page.Modified());
}

TEST_F(SurfaceTest, ExtremeGeometryPaintsWhatFallsInsideAndNothingElse) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  struct Box {
    int32_t l, t, w, h;
  } boxes[] = {{kMax, kMax, kMax, kMax}, {kMin, kMin, kMax, kMax}, {kMin, 10, kMax, 20},
               {-5, -5, kMin, kMin}, {10, 10, 0, 0}, {kMax - 5, 0, 100, 100}};
  int n = 0;
  for (const Box& b : boxes) {
    std::string name = "E" + std::to_string(n++);
    Select(*Place<WebEdit>(page, name, b.l, b.t, b.w, b.h));
    Select(*Place<WebList>(page, "L" + name, b.l, b.t, b.w, b.h));
    Select(*Place<WebButton>(page, "B" + name, b.l, b.t, b.w, b.h));
    Select(*Place<WebComboBox>(page, "C" + name, b.l, b.t, b.w, b.h));
    Select(*Place<WebMemo>(page, "M" + name, b.l, b.t, b.w, b.h));
    Select(*Place<WebRadioGroup>(page, "R" + name, b.l, b.t, b.w, b.h));
    Select(*PlaceIcon<WebTable>(page, "T" + name, b.l, b.t));
  }
  QImage img = Paint();
  EXPECT_EQ(img.size(), QSize(803, 603));
  // (kMin, 10) spanning kMax pixels ends left of the page: its row stays bare.
  EXPECT_EQ(At(img, 400, 25), kWhite);
  FitObjectSizes(page);
  Paint();
}

}  // namespace
}  // namespace mardelle
