// The object routines, probed on small pages without the grid.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "designer/painting/object_painters.h"
#include "designer/painting/object_text.h"
#include "designer/painting/page_builder.h"
#include "designer/painting/pixel_probe.h"
#include "designer/painting/surface_painter.h"
#include "model/objects/container_objects.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/page_records.h"
#include "qt_shared/qt_colors.h"
#include "qt_shared/qt_fonts.h"

namespace mardelle {
namespace {

using test::At;
using test::CountColor;
using test::Place;
using test::PlaceIcon;

const QColor kRed(255, 0, 0);

class ObjectPaintersTest : public ::testing::Test {
 protected:
  ObjectPaintersTest() {
    page.Width = 600;
    page.Height = 400;
  }
  QImage Paint() { return PaintSurface(page, SurfaceOptions{false}); }
  TMainWebForm page;
};

// The text band of a combo box at (20, top) of 120 x 20 that shows the chosen
// item `text`: what a box that shows its name must look like.
QImage ComboBandShowing(const std::string& text, int32_t top) {
  TMainWebForm other;
  other.Width = 600;
  other.Height = 400;
  auto* c = Place<WebComboBox>(other, "Other", 20, top, 120, 20);
  c->SetItems({text});
  c->SetItemIndex(0);
  return PaintSurface(other, SurfaceOptions{false}).copy(24, top + 2, 90, 16);
}

TEST_F(ObjectPaintersTest, EveryPageClassHasItsOwnPainter) {
  std::set<std::string> names;
  for (int32_t code = kFirstPageTypeCode; code <= kLastPageTypeCode; ++code) {
    const PageRecordClass* cls = FindPageRecordClass(code);
    if (!cls) continue;
    Component* obj = cls->create(page);
    const ObjectPainter* painter = PainterOf(*obj);
    ASSERT_NE(painter, nullptr) << cls->className;
    EXPECT_EQ(painter->className, cls->className);
    EXPECT_EQ(PlaceOf(*painter, *obj).icon, cls->iconOnSurface) << cls->className;
    names.insert(painter->className);
  }
  EXPECT_EQ(names.size(), 39u);
  Component other(&page);
  EXPECT_EQ(PainterOf(other), nullptr);
}

TEST_F(ObjectPaintersTest, AnEditIsASunkenBoxWithItsTextInside) {
  auto* e = Place<WebEdit>(page, "Edit1", 50, 50, 100, 20);
  e->BGColor = 0x000000FF;
  QImage img = Paint();
  // Gray along the left and top edges, black one pixel inside, silver along
  // the bottom and the right inside.
  EXPECT_EQ(At(img, 50, 60), kGray);
  EXPECT_EQ(At(img, 100, 50), kGray);
  EXPECT_EQ(At(img, 149, 50), kGray);
  EXPECT_EQ(At(img, 51, 60), kBlack);
  EXPECT_EQ(At(img, 100, 51), kBlack);
  EXPECT_EQ(At(img, 100, 70), kSilver);
  EXPECT_EQ(At(img, 149, 60), kSilver);
  EXPECT_EQ(At(img, 150, 60), kWhite);  // nothing right of the box
  EXPECT_EQ(At(img, 140, 66), kRed);   // the fill
  // "[Edit1]" from (53, 52), in the font's colour.
  EXPECT_GT(CountColor(img, QRect(53, 52, 60, 16), kBlack), 10);
  e->BGColor = clNone;
  EXPECT_EQ(At(Paint(), 140, 66), SystemSurfaceColor(clWindow));
}

TEST_F(ObjectPaintersTest, AComboBoxHasItsDropButtonAtTheRightOfATwentyPixelBand) {
  auto* c = Place<WebComboBox>(page, "Combo1", 200, 50, 120, 60);
  c->SetItems({"one", "two"});
  QImage img = Paint();
  // The button at (R - 17, T): a raised face with a black triangle.
  EXPECT_EQ(At(img, 303, 50), kWhite);
  EXPECT_EQ(At(img, 306, 53), SystemSurfaceColor(clBtnFace));
  EXPECT_EQ(At(img, 319, 60), kBlack);
  EXPECT_EQ(At(img, 311, 58), kBlack);
  EXPECT_EQ(At(img, 311, 60), kBlack);
  // Below the band only the dotted outline: every other pixel silver.
  EXPECT_EQ(CountColor(img, QRect(200, 72, 1, 36), kSilver), 18);
  EXPECT_EQ(CountColor(img, QRect(201, 72, 118, 36), kWhite), 118 * 36);
  // The band's text is "[Combo1]" without a selection, the item with one.
  QImage none = img.copy(204, 52, 90, 16);
  c->SetItemIndex(1);
  QImage two = Paint().copy(204, 52, 90, 16);
  EXPECT_NE(none, two);
  EXPECT_GT(CountColor(none, none.rect(), kBlack), 5);
  EXPECT_GT(CountColor(two, two.rect(), kBlack), 5);
}

TEST_F(ObjectPaintersTest, AComboBoxIndexPastItsItemsShowsTheName) {
  auto* a = Place<WebComboBox>(page, "Combo1", 20, 20, 120, 20);
  auto* b = Place<WebDBComboBox>(page, "Combo2", 20, 60, 120, 20);
  a->SetItems({"one"});
  a->SetItemIndex(0);
  a->SetItems({});  // the model forgets an index past the end; paint anyway
  (void)b;
  QImage img = Paint();
  // Each shows its bracketed name, drawn as a chosen item of that text is.
  for (const auto& [name, top] : {std::pair<std::string, int32_t>{"[Combo1]", 20}, {"[Combo2]", 60}}) {
    const QImage expected = ComboBandShowing(name, top);
    EXPECT_GT(CountColor(expected, expected.rect(), kBlack), 5) << name;
    EXPECT_EQ(img.copy(24, top + 2, 90, 16), expected) << name;
  }
}

TEST_F(ObjectPaintersTest, AFileBoxDrawsItsBrowseButtonFivePixelsRightOfItsBox) {
  Place<WebFile>(page, "File1", 20, 20, 100, 20);
  QImage img = Paint();
  EXPECT_EQ(At(img, 125, 20), kWhite);   // the raised face's top left
  EXPECT_EQ(At(img, 126, 21), SystemSurfaceColor(clBtnFace));
  EXPECT_EQ(At(img, 147, 39), kBlack);   // its bottom right
  EXPECT_EQ(CountColor(img, QRect(125, 32, 23, 2), kBlack), 3 * 4 + 2);  // three 2 x 2 dots and the right edge
  EXPECT_EQ(At(img, 122, 30), kWhite);   // the gap
}

TEST_F(ObjectPaintersTest, AButtonIsARaisedFaceThatKeepsItsTextFourPixelsFromTheLeft) {
  auto* b = Place<WebButton>(page, "Button1", 20, 20, 80, 30);
  QImage img = Paint();
  EXPECT_EQ(At(img, 20, 30), kWhite);
  EXPECT_EQ(At(img, 50, 20), kWhite);
  EXPECT_EQ(At(img, 50, 50), kBlack);  // the black edge lies on row B
  EXPECT_EQ(At(img, 100, 30), kBlack);
  EXPECT_EQ(At(img, 50, 49), kGray);
  EXPECT_EQ(At(img, 99, 30), kGray);
  // An empty caption leaves the face bare.
  EXPECT_EQ(CountColor(img, QRect(21, 21, 78, 28), SystemSurfaceColor(clBtnFace)), 78 * 28);
  b->Caption = std::string(40, 'W');
  b->Color = 0x0000FF00;
  img = Paint();
  EXPECT_EQ(At(img, 22, 22), QColor(0, 255, 0));
  EXPECT_EQ(CountColor(img, QRect(21, 21, 3, 28), kBlack), 0);
  EXPECT_GT(CountColor(img, QRect(24, 21, 4, 28), kBlack), 0);
}

TEST_F(ObjectPaintersTest, ALabelShowsItsNameInBracketsInsideADottedFrameTwoPixelsOut) {
  Place<WebLabel>(page, "Label1", 40, 40, 80, 20);
  QImage img = Paint();
  EXPECT_EQ(CountColor(img, QRect(38, 38, 84, 1), kSilver), 42);
  EXPECT_EQ(CountColor(img, QRect(38, 61, 84, 1), kSilver), 42);
  EXPECT_EQ(CountColor(img, QRect(38, 39, 1, 22), kSilver), 11);
  EXPECT_EQ(CountColor(img, QRect(39, 39, 82, 22), kSilver), 0);
  EXPECT_GT(CountColor(img, QRect(40, 40, 80, 20), kBlack), 10);
  EXPECT_EQ(CountColor(img, QRect(0, 40, 38, 20), kBlack), 0);
}

TEST_F(ObjectPaintersTest, ALinkTakesItsColourAndTextInNoColourShowsInWindowText) {
  struct Case {
    int32_t color;
    QColor shown;
  } cases[] = {{0x000000FF, kRed}, {clNone, SystemSurfaceColor(clWindowText)}, {0x05000000, kBlack}};
  for (const Case& c : cases) {
    page.ClearPage();
    auto* link = Place<WebLink>(page, "Link1", 40, 40, 80, 20);
    link->Color = c.color;
    link->Font.SetColor(0x0000FF00);  // the link's own colour wins over its font's
    QImage img = Paint();
    EXPECT_GT(CountColor(img, QRect(40, 40, 80, 20), c.shown), 10) << std::hex << c.color;
    EXPECT_EQ(CountColor(img, QRect(40, 40, 80, 20), QColor(0, 255, 0)), 0) << std::hex << c.color;
  }
}

TEST_F(ObjectPaintersTest, TextIsClippedToItsBox) {
  auto* l = Place<WebLabel>(page, "Label1", 40, 40, 12, 6);
  l->Caption = "WWWWWWWWWW";
  l->Font.SetSize(20);
  QImage img = Paint();
  EXPECT_GT(CountColor(img, QRect(40, 40, 12, 6), kBlack), 0);
  EXPECT_EQ(CountColor(img, QRect(52, 39, 100, 60), kBlack), 0);
  EXPECT_EQ(CountColor(img, QRect(40, 46, 12, 40), kBlack), 0);
}

TEST_F(ObjectPaintersTest, TheLinesRoutineShowsPlaceholdersForNoLinesAndOneEmptyLine) {
  struct Case {
    std::vector<std::string> lines, shown;
  } cases[] = {
      {{}, {"<None Text>"}},
      {{""}, {"None"}},
      {{"a", ""}, {"a", " "}},
      {{"x", "y"}, {"x", "y"}},
  };
  const SurfaceFont& f = ResetSurfaceFont();
  for (const Case& c : cases) {
    QImage drawn(200, 100, QImage::Format_RGB32), expected(200, 100, QImage::Format_RGB32);
    drawn.fill(kWhite);
    expected.fill(kWhite);
    {
      SurfaceCanvas canvas(drawn);
      canvas.SetFont(f);
      DrawTextLines(canvas, {150, 80, 10, 5}, c.lines);  // normalised to (10, 5, 150, 80)
    }
    {
      SurfaceCanvas canvas(expected);
      canvas.SetFont(f);
      int64_t y = 5;
      for (const std::string& s : c.shown) {
        canvas.Text({10, y}, {10, y, 150, 80}, s);
        y += canvas.TextHeight();
      }
    }
    EXPECT_EQ(drawn, expected) << (c.lines.empty() ? "(none)" : c.lines[0]);
    EXPECT_GT(CountColor(drawn, drawn.rect(), kBlack), 0);
    // Lines held as one text draw the same.
    QImage held(200, 100, QImage::Format_RGB32);
    held.fill(kWhite);
    {
      SurfaceCanvas canvas(held);
      canvas.SetFont(f);
      DrawTextLines(canvas, {150, 80, 10, 5}, TextLines(c.lines));
    }
    EXPECT_EQ(held, expected) << (c.lines.empty() ? "(none)" : c.lines[0]);
  }
}

TEST_F(ObjectPaintersTest, ANumberedListKeepsTheNumberOfAnEmptyItemAndFitsItsLines) {
  auto* list = Place<WebList>(page, "List1", 10, 10, 400, 300);
  list->Items = {"a", "", "b"};
  auto shown = [&] {
    std::vector<std::string> lines;
    size_t i = 0;
    for (std::string_view item : list->Items) lines.push_back(ListLine(*list, i++, item));
    return lines;
  };
  list->Numbered = true;
  EXPECT_EQ(shown(), (std::vector<std::string>{"1. a", "", "3. b"}));
  list->Numbered = false;
  EXPECT_EQ(shown(), (std::vector<std::string>{"* a", "", "* b"}));
  list->Items.clear();
  EXPECT_EQ(FittedListSize(*list).width,
            QFontMetrics(ObjectSurfaceFont(list->Font).font).horizontalAdvance(kNoItemsLine) + 2);

  list->Items = {"a", "", "b"};
  list->Numbered = true;
  QFontMetrics m(ObjectSurfaceFont(list->Font).font);
  FittedSize s = FittedListSize(*list);
  EXPECT_EQ(s.width, m.horizontalAdvance("3. b") + 2);
  EXPECT_EQ(s.height, 3 * m.height() + 2);
  // Drawn at the fitted size: the dotted frame stands 2 pixels outside it.
  QImage img = Paint();
  EXPECT_GT(CountColor(img, QRect(8, 10 + s.height + 1, s.width + 4, 1), kSilver), 0);
  EXPECT_EQ(CountColor(img, QRect(8, 10 + s.height + 3, 400, 300), kSilver), 0);
}

TEST_F(ObjectPaintersTest, ARadioGroupSelectsOnlyTheButtonOfItsItemIndex) {
  auto* g = Place<WebRadioGroup>(page, "Radio1", 30, 30, 10, 10);
  g->SetItems({"one", "two", "three"});
  int h = QFontMetrics(ObjectSurfaceFont(g->Font).font).height();
  for (int32_t index : {1, -1}) {
    g->SetItemIndex(index);
    QImage img = Paint();
    for (int i = 0; i < 3; ++i) {
      // The centre of the i-th radio picture is black only when selected.
      EXPECT_EQ(At(img, 30 + 6, 30 + i * h + 6) == kBlack, i == index) << index << " " << i;
      EXPECT_EQ(At(img, 30 + 3, 30 + i * h + 6), kWhite) << index << " " << i;
    }
  }
  FittedSize s = FittedRadioGroupSize(*g);
  EXPECT_EQ(s.height, 3 * h + 2);
  EXPECT_EQ(s.width, QFontMetrics(ObjectSurfaceFont(g->Font).font).horizontalAdvance("three") + 16);
}

TEST_F(ObjectPaintersTest, ATimerShowsItsStopwatchAtItsCorner) {
  Place<WebTimer>(page, "Timer1", 100, 100, 300, 200);
  QImage img = Paint();
  EXPECT_GT(CountColor(img, QRect(100, 100, 28, 28), kBlack), 20);
  EXPECT_EQ(CountColor(img, QRect(128, 100, 300, 200), kBlack), 0);
}

// An SQLite file for the icons of open and closed data sets.
class DatabaseIconsTest : public ObjectPaintersTest {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("paint-icons-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "icons.db").flush();  // an empty file is an empty database
  }
  void TearDown() override {
    page.ClearPage();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(DatabaseIconsTest, DataObjectsAreRedWhileClosedAndWhiteWhenOpen) {
  auto* conn = PlaceIcon<WebDBConnection>(page, "Conn1", 10, 10);
  conn->SetConnectionString("Provider=SQLite;Data Source=" + (dir / "icons.db").string());
  auto* table = PlaceIcon<WebTable>(page, "Table1", 60, 10);
  auto* query = PlaceIcon<WebQuery>(page, "Query1", 110, 10);
  query->SetConnection(conn);
  query->SetSQL({"SELECT 1 AS one"});
  QImage closed = Paint();
  for (int x : {10, 60, 110}) {
    EXPECT_GT(CountColor(closed, QRect(x, 10, 28, 28), kRed), 40) << x;
    EXPECT_EQ(CountColor(closed, QRect(x + 28, 10, 22, 28), kRed), 0) << x;
  }
  conn->Open();
  query->Open();
  QImage open = Paint();
  EXPECT_EQ(CountColor(open, QRect(10, 10, 28, 28), kRed), 0);
  EXPECT_EQ(CountColor(open, QRect(110, 10, 28, 28), kRed), 0);
  EXPECT_GT(CountColor(open, QRect(60, 10, 28, 28), kRed), 40);  // the table stays closed
  // Open, the query's window is white where it was red.
  EXPECT_EQ(CountColor(open, QRect(110, 10, 28, 28), kWhite) - CountColor(closed, QRect(110, 10, 28, 28), kWhite),
            CountColor(closed, QRect(110, 10, 28, 28), kRed));
  (void)table;
}

TEST_F(ObjectPaintersTest, PlaceholdersAreSilverBoxesAndContainersOnlyADottedOutline) {
  Place<WebImageFile>(page, "Image1", 20, 20, 100, 60);
  Place<WebTreeView>(page, "Tree1", 200, 20, 100, 60);
  QImage img = Paint();
  EXPECT_EQ(At(img, 20, 20), kGray);
  EXPECT_EQ(At(img, 25, 25), kSilver);
  EXPECT_GT(CountColor(img, QRect(21, 21, 98, 58), kBlack), 10);  // "Image1" centred
  EXPECT_EQ(CountColor(img, QRect(200, 20, 100, 1), kSilver), 50);
  EXPECT_EQ(CountColor(img, QRect(201, 21, 98, 58), kWhite), 98 * 58);
}

TEST_F(ObjectPaintersTest, AMemoHasAScrollStripAlongItsRightEdge) {
  auto* m = Place<WebMemo>(page, "Memo1", 20, 20, 120, 80);
  m->Lines = {"first", "second"};
  QImage img = Paint();
  // Strip at x0 = R - 15 from T + 1: up button at its top, down button at B - 16.
  EXPECT_EQ(At(img, 125, 21), kWhite);  // the up button's raised edge
  EXPECT_EQ(At(img, 130, 50), kScrollBarColor);
  EXPECT_EQ(At(img, 125, 84), kWhite);  // the down button's top left
  // Sunken frame outside: gray at L - 1 and T - 1.
  EXPECT_EQ(At(img, 19, 50), kGray);
  EXPECT_EQ(At(img, 60, 19), kGray);
  EXPECT_GT(CountColor(img, QRect(21, 21, 100, 30), kBlack), 10);  // the lines
}

}  // namespace
}  // namespace mardelle
