// Handle centres and the hit test of the surface.
#include <gtest/gtest.h>

#include "designer/editing/handles.h"
#include "editing_page.h"

namespace mardelle {
namespace {

using namespace test;

struct HitCase {
  int64_t x, y;
  int expected;
};

void ExpectHits(const PlacedObject& o, const std::vector<HitCase>& cases) {
  for (const HitCase& c : cases)
    EXPECT_EQ(HitTestHandles({c.x, c.y}, o), c.expected) << "point " << c.x << ", " << c.y;
}

TEST(HitTestHandles, SelectedObjectHandlesAndBody) {
  TMainWebForm page;
  PlacedObject o = *PlacedObject::Of(*Place(page, kEdit, "Edit1", 10, 10, 100, 40, 1));
  ExpectHits(o, {
                    {13, 13, 1}, {109, 49, 5}, {60, 10, 2}, {60, 30, 0}, {112, 30, 4}, {113, 30, -1},
                    {7, 7, 1},   {6, 7, -1},   {112, 7, 3}, {60, 52, 6}, {7, 49, 7},   {7, 30, 8},
                    {10, 50, 7}, {10, 53, -1}, {9, 20, -1}, {11, 20, 0}, {109, 20, 0},
                });
}

TEST(HitTestHandles, OverlappingAreasGiveTheHighestHandle) {
  TMainWebForm page;
  // A 2 x 2 object: every area covers the whole object.
  PlacedObject o = *PlacedObject::Of(*Place(page, kEdit, "Edit1", 10, 10, 2, 2, 1));
  ExpectHits(o, {{10, 10, 8}, {11, 11, 8}, {14, 14, 6}, {14, 7, 3}, {7, 7, 1}, {15, 10, -1}});
}

TEST(HitTestHandles, UnselectedObjectIsNeverHit) {
  TMainWebForm page;
  PlacedObject o = *PlacedObject::Of(*Place(page, kEdit, "Edit1", 10, 10, 100, 40, 2));
  ExpectHits(o, {{10, 10, -1}, {60, 30, -1}});
}

TEST(HitTestHandles, NonVisualObjectsHaveOnlyTheirSquare) {
  TMainWebForm page;
  Component* table = Place(page, kTable, "Table1", 10, 10, 0, 0, 1);
  Component* timer = Place(page, kTimer, "Timer1", 100, 10, 0, 0, 1);
  PlacedObject t = *PlacedObject::Of(*table);
  EXPECT_FALSE(t.Visual());
  EXPECT_EQ(t.Box(), (PageBox{10, 10, 37, 37}));
  ExpectHits(t, {{10, 10, 0}, {37, 37, 0}, {38, 20, -1}, {7, 7, -1}});
  ExpectHits(*PlacedObject::Of(*timer), {{127, 37, 0}, {128, 37, -1}});
}

TEST(HitTestHandles, HugeGeometryDoesNotWrap) {
  TMainWebForm page;
  Component* c = Place(page, kEdit, "Edit1", INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX, 1);
  PlacedObject o = *PlacedObject::Of(*c);
  EXPECT_EQ(o.Box().right, int64_t{INT32_MAX} - 1 + INT32_MAX - 1);
  EXPECT_EQ(HitTestHandles({0, 0}, o), -1);
  EXPECT_EQ(HitTestHandles({INT32_MAX, INT32_MAX}, o), 1);
}

TEST(PageObjects, MenuComponentIsNoPageObject) {
  TMainWebForm page;
  Place(page, kMenu, "Menu1", 0, 0, 10, 10, 1);
  EXPECT_EQ(page.ComponentCount(), 2);
  ASSERT_EQ(PageObjects(page).size(), 1u);
  EXPECT_EQ(PageObjects(page)[0]->Name(), "Menu1");
}

}  // namespace
}  // namespace mardelle
