// The surface's state machine fed with synthetic events.
#include <gtest/gtest.h>

#include "designer/editing/create_web_object.h"
#include "designer/editing/selection.h"
#include "designer/editing/surface_editor.h"
#include "editing_page.h"
#include "model/objects/database_objects.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"

namespace mardelle {
namespace {

using namespace test;

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kCtrl{false, true};
constexpr KeyModifiers kShift{true, false};

struct Bounds {
  int32_t left, top, width, height;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};
std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << b.left << "," << b.top << " " << b.width << "x" << b.height;
}
Bounds BoundsOf(Component* c) {
  const TIWControl& o = Control(c);
  return {o.Left, o.Top, o.Width, o.Height};
}

class SurfaceEditorTest : public ::testing::Test {
 protected:
  // Press, move through the points, release at the last.
  SurfaceEffects Drag(PagePoint from, std::initializer_list<PagePoint> path, KeyModifiers keys = kNone) {
    editor.MousePress(from, MouseButton::Left, keys);
    PagePoint at = from;
    for (PagePoint p : path) {
      editor.MouseMove(p, keys);
      at = p;
    }
    return editor.MouseRelease(at, MouseButton::Left, keys);
  }
  SurfaceEffects Click(PagePoint p, KeyModifiers keys = kNone, MouseButton b = MouseButton::Left) {
    editor.MousePress(p, b, keys);
    return editor.MouseRelease(p, b, keys);
  }

  TMainWebForm page;
  SurfaceEditor editor{page};
  HeardChanges heard{page};
};

TEST_F(SurfaceEditorTest, PaletteClickPlacesLabelWithNextFreeName) {
  Place(page, kLabel, "Label1", 0, 0, 10, 10);
  Place(page, kLabel, "Label3", 0, 20, 10, 10);
  editor.SetPaletteTool(kLabel);
  SurfaceEffects e = editor.MousePress({100, 50}, MouseButton::Left, kNone);

  auto* label = dynamic_cast<WebLabel*>(page.FindComponentExact("Label2"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Left, 100);
  EXPECT_EQ(label->Top, 50);
  EXPECT_GT(label->Width, 0);
  EXPECT_EQ(label->Caption, "Label2");
  EXPECT_EQ(label->Tag(), 1);
  EXPECT_EQ(label->Parent(), &page);
  EXPECT_TRUE(page.Modified());
  EXPECT_EQ(editor.PaletteTool(), 0);
  EXPECT_TRUE(e.paletteToSelect);
  EXPECT_TRUE(heard.Heard(page_change::kObjectsAdded) && heard.Heard(page_change::kSelectionShown));
  EXPECT_EQ(heard.shown, label);
}

TEST_F(SurfaceEditorTest, NewObjectIsShownOnlyWhenNothingElseIsSelected) {
  Place(page, kEdit, "Edit1", 0, 0, 10, 10, 1);
  editor.SetPaletteTool(kButton);
  editor.MousePress({100, 50}, MouseButton::Left, kNone);
  EXPECT_TRUE(heard.Heard(page_change::kSelectionShown));
  EXPECT_EQ(heard.shown, nullptr);
  EXPECT_EQ(page.FindComponentExact("Edit1")->Tag(), 1);
}

TEST_F(SurfaceEditorTest, PaletteClickReleaseLeavesTheNewObjectAloneSelected) {
  Component* edit = Place(page, kEdit, "Edit1", 0, 0, 10, 10, 1 | 4);
  editor.SetPaletteTool(kButton);
  editor.MousePress({100, 50}, MouseButton::Left, kNone);
  heard.Clear();
  editor.MouseRelease({100, 50}, MouseButton::Left, kNone);
  Component* button = page.FindComponentExact("Button1");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Tag(), 1);
  EXPECT_EQ(edit->Tag(), 4);  // only the selection bit went
  EXPECT_TRUE(heard.Heard(page_change::kSelectionShown));
  EXPECT_EQ(heard.shown, button);
}

TEST_F(SurfaceEditorTest, CreationDefaultsByClass) {
  auto* url = dynamic_cast<WebURL*>(CreateWebObject(page, 12, 0, 0));
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(url->URL, "http://");
  EXPECT_TRUE(url->UseTarget);
  EXPECT_EQ(url->Caption, "URL1");
  auto* timer = dynamic_cast<WebTimer*>(CreateWebObject(page, kTimer, 0, 0));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval, 5000);
  auto* check = dynamic_cast<WebCheckBox*>(CreateWebObject(page, 14, 0, 0));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->Caption, "");
  auto* connection = dynamic_cast<WebDBConnection*>(CreateWebObject(page, kConnection, 0, 0));
  ASSERT_NE(connection, nullptr);
  EXPECT_FALSE(connection->LoginPrompt());
  EXPECT_TRUE(connection->KeepConnection());
  auto* table = dynamic_cast<WebTable*>(CreateWebObject(page, kTable, 10, 10));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Name(), "Table1");
  EXPECT_EQ(PlacedObject::Of(*table)->Box(), (PageBox{10, 10, 37, 37}));
  // No palette button creates these.
  EXPECT_EQ(CreateWebObject(page, kMenu, 0, 0), nullptr);
  EXPECT_EQ(CreateWebObject(page, 16, 0, 0), nullptr);
}

TEST_F(SurfaceEditorTest, HandleDragsResizeByTheHeldHandle) {
  struct Case {
    int64_t pressX, pressY;  // on the handle of an object at 100,100 sized 40x20
    int64_t dx, dy;
    Bounds expected;
  };
  const Case cases[] = {
      {100, 100, 5, 3, {105, 103, 35, 17}},   // 1
      {120, 100, 5, 3, {100, 103, 40, 17}},   // 2
      {139, 100, 5, 3, {100, 103, 45, 17}},   // 3
      {139, 110, 5, 3, {100, 100, 45, 20}},   // 4
      {139, 119, 5, 3, {100, 100, 45, 23}},   // 5
      {120, 119, 5, 3, {100, 100, 40, 23}},   // 6
      {100, 119, 5, 3, {105, 100, 35, 23}},   // 7
      {100, 110, 5, 3, {105, 100, 35, 20}},   // 8
      {120, 110, 5, 3, {105, 103, 40, 20}},   // body
      {139, 119, -60, -40, {100, 100, 1, 1}},  // 5 past the far side: never below 1
  };
  for (const Case& c : cases) {
    TMainWebForm p;
    Component* o = Place(p, kEdit, "Edit1", 100, 100, 40, 20, 1);
    SurfaceEditor ed(p);
    ed.MousePress({c.pressX, c.pressY}, MouseButton::Left, kNone);
    ed.MouseMove({c.pressX + c.dx, c.pressY + c.dy}, kNone);
    ed.MouseRelease({c.pressX + c.dx, c.pressY + c.dy}, MouseButton::Left, kNone);
    EXPECT_EQ(BoundsOf(o), c.expected) << "press at " << c.pressX << "," << c.pressY;
    EXPECT_TRUE(p.Modified());
  }
}

TEST_F(SurfaceEditorTest, LeftHandleDraggedPastTheRightEdgeKeepsWidthOne) {
  Component* o = Place(page, kEdit, "Edit1", 10, 10, 20, 30, 1);
  Drag({10, 10}, {{25, 10}, {40, 10}});
  EXPECT_EQ(BoundsOf(o), (Bounds{40, 10, 1, 30}));
}

TEST_F(SurfaceEditorTest, GroupDragMovesSelectedUnlockedObjectsOnly) {
  Component* a = Place(page, kEdit, "Edit1", 10, 10, 50, 20, 1);
  Component* locked = Place(page, kEdit, "Edit2", 100, 10, 50, 20, 1 | 2);
  Component* other = Place(page, kEdit, "Edit3", 200, 10, 50, 20, 0);
  Component* table = Place(page, kTable, "Table1", 300, 10, 0, 0, 1);
  Component* lockedTable = Place(page, kTable, "Table2", 400, 10, 0, 0, 1 | 2);
  Drag({30, 20}, {{33, 24}, {35, 27}});
  EXPECT_EQ(BoundsOf(a), (Bounds{15, 17, 50, 20}));
  EXPECT_EQ(BoundsOf(locked), (Bounds{100, 10, 50, 20}));
  EXPECT_EQ(BoundsOf(other), (Bounds{200, 10, 50, 20}));
  EXPECT_EQ(PlacedObject::Of(*table)->Box().left, 305);
  EXPECT_EQ(PlacedObject::Of(*lockedTable)->Box().left, 400);
  EXPECT_EQ(a->Tag() & 1, 1);
  EXPECT_EQ(locked->Tag() & 1, 1);
  EXPECT_TRUE(page.Modified());
}

TEST_F(SurfaceEditorTest, ResizeHandleLeavesNonVisualObjectsInPlace) {
  Component* edit = Place(page, kEdit, "Edit1", 10, 10, 50, 20, 1);
  Component* query = Place(page, kQuery, "Query1", 300, 10, 0, 0, 1);
  Drag({59, 29}, {{69, 39}});  // handle 5
  EXPECT_EQ(BoundsOf(edit), (Bounds{10, 10, 60, 30}));
  EXPECT_EQ(PlacedObject::Of(*query)->Box().left, 300);
}

TEST_F(SurfaceEditorTest, LockedOnlySelectionDragLeavesPageUnmodified) {
  Component* locked = Place(page, kEdit, "Edit1", 10, 10, 50, 20, 1 | 2);
  Drag({30, 20}, {{40, 30}});
  EXPECT_EQ(BoundsOf(locked), (Bounds{10, 10, 50, 20}));
  EXPECT_FALSE(page.Modified());
}

TEST_F(SurfaceEditorTest, PressOnUnselectedObjectSelectsItAloneAndDragsIt) {
  Component* a = Place(page, kEdit, "Edit1", 10, 10, 50, 20, 1);
  Component* b = Place(page, kEdit, "Edit2", 100, 10, 50, 20, 0);
  Drag({120, 20}, {{130, 20}});
  EXPECT_EQ(a->Tag(), 0);
  EXPECT_EQ(b->Tag(), 1);
  EXPECT_EQ(BoundsOf(a).left, 10);
  EXPECT_EQ(BoundsOf(b).left, 110);
  EXPECT_TRUE(heard.Heard(page_change::kSelectionShown));
  EXPECT_EQ(heard.shown, b);
}

TEST_F(SurfaceEditorTest, ClicksSelectAndToggle) {
  Component* a = Place(page, kEdit, "Edit1", 10, 10, 50, 20, 1);
  Component* b = Place(page, kEdit, "Edit2", 100, 10, 50, 20, 1);
  Click({120, 20}, kCtrl);
  EXPECT_EQ(a->Tag(), 1);
  EXPECT_EQ(b->Tag(), 0);
  Click({120, 20}, kCtrl);
  EXPECT_EQ(b->Tag(), 1);
  heard.Clear();
  Click({500, 500});
  EXPECT_EQ(a->Tag(), 0);
  EXPECT_EQ(b->Tag(), 0);
  EXPECT_TRUE(heard.Heard(page_change::kSelectionShown));
  EXPECT_EQ(heard.shown, nullptr);
  EXPECT_FALSE(page.Modified());
}

TEST_F(SurfaceEditorTest, RightClickSelectsTopmostAndKeepsOthersUnderThePointer) {
  Component* below = Place(page, kEdit, "Edit1", 10, 10, 50, 20, 1);
  Component* above = Place(page, kEdit, "Edit2", 20, 10, 50, 20, 0);
  Component* away = Place(page, kEdit, "Edit3", 200, 10, 50, 20, 1);
  Click({30, 15}, kNone, MouseButton::Right);
  EXPECT_EQ(above->Tag(), 1);
  EXPECT_EQ(below->Tag(), 1);
  EXPECT_EQ(away->Tag(), 0);
}

TEST_F(SurfaceEditorTest, RubberBandSelectsWhatItTouches) {
  Component* a = Place(page, kEdit, "Edit1", 10, 10, 50, 20, 0);
  Component* b = Place(page, kEdit, "Edit2", 100, 10, 50, 20, 1);
  Component* t = Place(page, kTimer, "Timer1", 10, 100, 0, 0, 0);
  editor.MousePress({5, 5}, MouseButton::Left, kNone);
  EXPECT_EQ(editor.Mode(), MouseMode::RubberBand);
  heard.Clear();
  SurfaceEffects move = editor.MouseMove({10, 100}, kNone);
  EXPECT_EQ(heard.kinds, 0u);  // a band alone changes nothing of the page
  ASSERT_TRUE(move.rubberBandChanged && move.rubberBand);
  EXPECT_EQ(*move.rubberBand, (PageBox{5, 5, 10, 100}));
  SurfaceEffects up = editor.MouseRelease({10, 100}, MouseButton::Left, kNone);
  EXPECT_TRUE(up.rubberBandChanged);
  EXPECT_FALSE(up.rubberBand);
  EXPECT_EQ(a->Tag(), 1);
  EXPECT_EQ(b->Tag(), 0);
  EXPECT_EQ(t->Tag(), 1);
  // Ctrl and a band from the other corner toggles what it touches.
  Drag({149, 29}, {{59, 29}}, kCtrl);
  EXPECT_EQ(a->Tag(), 0);
  EXPECT_EQ(b->Tag(), 1);
  EXPECT_EQ(t->Tag(), 1);
}

TEST_F(SurfaceEditorTest, CursorFollowsWhatThePointerIsOver) {
  Place(page, kEdit, "Edit1", 10, 10, 100, 40, 1);
  Place(page, kEdit, "Edit2", 300, 10, 100, 40, 0);
  Place(page, kQuery, "Query1", 500, 10, 0, 0, 1);
  const std::pair<PagePoint, SurfaceCursor> cases[] = {
      {{10, 10}, SurfaceCursor::SizeNWSE}, {{60, 10}, SurfaceCursor::SizeNS},  {{109, 10}, SurfaceCursor::SizeNESW},
      {{109, 30}, SurfaceCursor::SizeWE},  {{109, 49}, SurfaceCursor::SizeNWSE}, {{60, 49}, SurfaceCursor::SizeNS},
      {{10, 49}, SurfaceCursor::SizeNESW}, {{10, 30}, SurfaceCursor::SizeWE},  {{60, 30}, SurfaceCursor::SizeAll},
      {{350, 30}, SurfaceCursor::Arrow},   {{510, 20}, SurfaceCursor::SizeAll}, {{900, 900}, SurfaceCursor::Arrow},
  };
  for (const auto& [p, cursor] : cases) {
    SurfaceEffects e = editor.MouseMove(p, kNone);
    ASSERT_TRUE(e.cursor);
    EXPECT_EQ(*e.cursor, cursor) << p.x << "," << p.y;
  }
}

TEST_F(SurfaceEditorTest, ArrowKeys) {
  struct Case {
    int32_t code;
    int32_t width, height;
    SurfaceKey key;
    KeyModifiers keys;
    Bounds expected;  // of an object at 10,10
    bool modified;
  };
  const Case cases[] = {
      {kEdit, 20, 20, SurfaceKey::Left, kCtrl, {9, 10, 20, 20}, true},
      {kEdit, 20, 20, SurfaceKey::Down, KeyModifiers{true, true}, {10, 11, 20, 20}, true},
      {kEdit, 20, 20, SurfaceKey::Right, kShift, {10, 10, 21, 20}, true},
      {kEdit, 20, 20, SurfaceKey::Up, kShift, {10, 10, 20, 19}, true},
      {kEdit, 2, 2, SurfaceKey::Left, kShift, {10, 10, 2, 2}, false},
      {kEdit, 20, 20, SurfaceKey::Left, kNone, {10, 10, 20, 20}, false},
      {kEdit, 20, 20, SurfaceKey::Other, kCtrl, {10, 10, 20, 20}, false},
      {kTimer, 0, 0, SurfaceKey::Right, kShift, {10, 10, 0, 0}, false},
      {kTimer, 0, 0, SurfaceKey::Right, kCtrl, {11, 10, 0, 0}, true},
  };
  for (const Case& c : cases) {
    TMainWebForm p;
    Component* o = Place(p, c.code, "Obj1", 10, 10, c.width, c.height, 1);
    SurfaceEditor ed(p);
    HeardChanges changes(p);
    ed.KeyPress(c.key, c.keys);
    EXPECT_EQ(BoundsOf(o), c.expected) << "code " << c.code << " key " << static_cast<int>(c.key);
    EXPECT_EQ(p.Modified(), c.modified);
    EXPECT_EQ(changes.Heard(page_change::kGeometry), c.modified);
  }
}

TEST_F(SurfaceEditorTest, ArrowKeysOnDatabaseObjects) {
  Component* query = Place(page, kQuery, "Query1", 10, 10, 0, 0, 1);
  editor.KeyPress(SurfaceKey::Down, kShift);
  EXPECT_EQ(PlacedObject::Of(*query)->Box(), (PageBox{10, 10, 37, 37}));
  EXPECT_FALSE(page.Modified());
  editor.KeyPress(SurfaceKey::Down, kCtrl);
  EXPECT_EQ(PlacedObject::Of(*query)->Box(), (PageBox{10, 11, 37, 38}));
  EXPECT_TRUE(page.Modified());
}

TEST_F(SurfaceEditorTest, DoubleClickOpensTheInspector) {
  Component* a = Place(page, kEdit, "Edit1", 10, 10, 50, 20, 0);
  SurfaceEffects e = editor.DoubleClick({20, 20}, MouseButton::Left, kNone);
  EXPECT_TRUE(e.openInspector);
  EXPECT_EQ(a->Tag(), 1);
}

TEST_F(SurfaceEditorTest, MovesSaturateAtTheLimitsOfAPosition) {
  Component* a = Place(page, kEdit, "Edit1", INT32_MAX - 5, 10, 20, 20, 1);
  editor.MousePress({int64_t{INT32_MAX} - 5 + 10, 20}, MouseButton::Left, kNone);
  editor.MouseMove({int64_t{INT32_MAX} + 100, 20}, kNone);
  EXPECT_EQ(BoundsOf(a).left, INT32_MAX);
}

TEST(SelectObjectByName, SelectsExactlyTheNamedObject) {
  TMainWebForm page;
  Component* a = Place(page, kEdit, "Edit1", 0, 0, 10, 10, 1 | 2);
  Component* b = Place(page, kEdit, "Edit2", 0, 0, 10, 10, 0);
  Component* c = Place(page, kLabel, "Label1", 0, 0, 10, 10, 1);
  HeardChanges heard(page);
  SelectObjectByName(page, "Edit2");
  EXPECT_EQ(a->Tag(), 2);
  EXPECT_EQ(b->Tag(), 1);
  EXPECT_EQ(c->Tag(), 0);
  EXPECT_TRUE(heard.Heard(page_change::kSelection) && heard.Heard(page_change::kSelectionShown));
  EXPECT_EQ(heard.shown, b);
  // Letter case counts: no object is named so, none stays selected.
  heard.Clear();
  SelectObjectByName(page, "edit2");
  EXPECT_EQ(b->Tag(), 0);
  EXPECT_TRUE(heard.Heard(page_change::kSelectionShown));
  EXPECT_EQ(heard.shown, nullptr);
  EXPECT_FALSE(page.Modified());
}

}  // namespace
}  // namespace mardelle
