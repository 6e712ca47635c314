// Records of the menus, regions, grids and tree views.
#include <gtest/gtest.h>

#include <functional>

#include "model/objects/container_objects.h"
#include "model/objects/text_input_objects.h"
#include "record_fixture.h"
#include "test_box.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

std::vector<std::string> ScrollBar(const std::string& prefix) {
  std::vector<std::string> items;
  for (const char* name : {"ButtonSize", "Color", "Increment", "Margin", "ParentColor", "Position", "Range", "Size",
                           "Smooth", "Style", "ThumbSize", "Tracking", "Visible"})
    items.push_back(prefix + " " + name);
  return items;
}

std::vector<std::string> RegionItems() {
  std::vector<std::string> items = {"reserved string", "Align", "Color", "Cursor", "Height", "Hint", "Left", "Name",
                                    "TabOrder"};
  for (const auto& prefix : {"HorzScrollBar", "VertScrollBar"})
    for (auto& item : ScrollBar(prefix)) items.push_back(item);
  for (const char* item : {"Tag", "Top", "Visible", "Width"}) items.push_back(item);
  return items;
}

const std::vector<RecordClassCase>& Tables() {
  static const std::vector<RecordClassCase> tables = {
      {19, "WebMenu", {"reserved string", "Align", "AutoSize", "Cursor", "Hint", "ItemSpacing", "Left", "Name",
                       "Orientation", "ShowHint", "TimeOut", "MenuStyle", "MenuItemStyle", "Tag", "Top", "Visible",
                       "Width", "ZIndex", "items"}},
      {21, "WebRegion", RegionItems()},
      {23, "WebGrid", {"reserved string", "Align", "BGColor", "BorderColors Color", "BorderColors Dark",
                       "BorderColors Light", "BorderSize", "BorderStyle", "Caption", "CellPadding", "CellSpacing",
                       "ColumnCount", "Cursor", "Font", "FrameBuffer", "Height", "Hint", "Left", "Lines", "Name",
                       "RowCount", "ShowHint", "Summary", "Tag", "Top", "UseFrame", "UseWidth", "Visible", "Width",
                       "ZIndex"}},
      {24, "WebTreeView", {"reserved string", "Align", "Cursor", "Font", "Height", "Hint", "HorScrollBarVisible",
                           "item count", "Left", "Name", "ShowHint", "ClosedFolderImage", "DocumentImage",
                           "MinusImage", "OpenFolderImage", "PlusImage", "VertScrollBarVisible", "reserved string",
                           "reserved string", "reserved string", "reserved string", "reserved string", "Tag", "Top",
                           "Visible", "Width", "ZIndex"}},
  };
  return tables;
}

// The sixteen items of a menu item, then its child count.
void MenuItemBytes(PageWriter& w, const std::string& name, int n, int32_t childCount, int32_t groupIndex = 0,
                   uint8_t breakByte = 0xFF) {
  w.WriteBool(n % 2 == 0);                    // AutoCheck
  w.WriteByte(1);                             // AutoHotkeys
  w.WriteByte(2);                             // AutoLineReduction
  w.WriteByte(breakByte == 0xFF ? static_cast<uint8_t>(n % 3) : breakByte);  // Break
  w.WriteString("Caption " + std::to_string(n));
  w.WriteBool(true);                          // Checked
  w.WriteBool(false);                         // Default
  w.WriteBool(n % 2 == 1);                    // Enabled
  w.WriteInt32(groupIndex);
  w.WriteString("Hint " + std::to_string(n));
  w.WriteInt32(n);                            // ImageIndex
  w.WriteString(name);
  w.WriteBool(true);                          // RadioItem
  w.WriteInt16(static_cast<int16_t>(0xC000 + n));  // ShortCut, above 32767
  w.WriteInt32(n * 4);                        // Tag
  w.WriteBool(false);                         // Visible
  w.WriteInt32(childCount);
}

// Distinct values for the group items of these records. A menu style's last
// item is the menu's Width, so it repeats the record's Width item (position 17).
GroupItemWriter Groups(int seed) {
  return [seed](PageWriter& w, const std::string& item, int n) {
    if (item == "MenuStyle" || item == "MenuItemStyle") {
      w.WriteByte(static_cast<uint8_t>(1 + n % 4));
      w.WriteBool(true);
      w.WriteInt32(n + 1);
      w.WriteInt32(n + 2);
      w.WriteBool(true);
      w.WriteInt32(n + 3);
      w.WriteInt32(n + 4);
      w.WriteString("Menu font " + std::to_string(n));
      w.WriteInt32(n + 5);
      w.WriteByte(fsItalic | fsStrikeOut);
      w.WriteInt32(n + 6);
      w.WriteInt32(n + 7);
      w.WriteInt32(n + 8);
      w.WriteInt32(1000 + seed + 17);
    } else if (item == "items") {
      w.WriteInt32(2);
      MenuItemBytes(w, "A", n, 2, 7);
      MenuItemBytes(w, "A1", n + 1, 0);
      MenuItemBytes(w, "A2", n + 2, 0);
      MenuItemBytes(w, "", n + 3, 0);  // an empty item name is accepted
    } else if (item == "item count") {
      w.WriteInt32(0);
    } else if (item.ends_with(" Style")) {
      w.WriteByte(2);
    } else if (item.ends_with("Image")) {
      w.WriteFileReference({item + ".gif", "/img/" + std::to_string(n)});
    } else {
      ADD_FAILURE() << "no bytes for group item " << item;
    }
  };
}

std::string Record(const char* className, const std::string& name, int seed) {
  return DistinctRecord(*FindRecordLayout(className), name, seed, {}, Groups(seed));
}

class ContainerRecordsTest : public RecordTest {
 protected:
  static std::string Save(const TMainWebForm& source) {
    std::optional<std::string> bytes = source.PageFileBytes();
    EXPECT_TRUE(bytes);
    return bytes.value_or("");
  }
  // A page of one menu whose item records are the given bytes.
  static std::string MenuPage(const std::function<void(PageWriter&)>& items) {
    std::string record =
        DistinctRecord(*FindRecordLayout("WebMenu"), "Menu1", 1, {}, [&](PageWriter& g, const std::string& item, int n) {
          if (item == "items")
            items(g);
          else
            Groups(1)(g, item, n);
        });
    return PageWithRecords({{19, record}});
  }
  // A tree view's record with this item count.
  static std::string TreeRecord(int32_t count) {
    return DistinctRecord(*FindRecordLayout("WebTreeView"), "Tree1", 1, {},
                          [&](PageWriter& w, const std::string& item, int n) {
                            if (item == "item count")
                              w.WriteInt32(count);
                            else
                              Groups(1)(w, item, n);
                          });
  }
};

TEST_F(ContainerRecordsTest, LayoutsFollowTheRecordTables) {
  ASSERT_NO_FATAL_FAILURE(ExpectLayouts(Tables()));
  EXPECT_EQ(RegionItems().size(), 39u);
}

TEST_F(ContainerRecordsTest, DistinctValuesReadAndWriteBackToTheSameBytes) {
  ExpectRoundTrips(Tables(), Record, {.alone = false});
}

TEST_F(ContainerRecordsTest, EveryCutOfAPageWithEveryClassIsOneReport) {
  // The menu's item tree is a component of the page but not one of its objects.
  ExpectOneReportPerCut(UnnamedRecords(Tables(), Record), 1);
}

TEST_F(ContainerRecordsTest, MenuTreeIsWrittenDepthFirstAndRebuilt) {
  TMainWebForm source;
  auto* menu = new WebMenu(&source);
  menu->SetParent(&source);
  auto* label = new WebLabel(&source);
  label->SetParent(&source);
  TMenuItem* a = menu->MainMenu()->Add();
  a->SetName("A");
  a->GroupIndex = 7;
  a->Add()->SetName("A1");
  a->Add()->SetName("A2");
  menu->MainMenu()->Add()->SetName("B");
  EXPECT_EQ(source.ComponentCount(), 3);  // menu, its item tree, label
  std::string bytes = Save(source);

  // Only page objects are counted: the menu and the label.
  size_t countAt = PageWithRecords({}).size() - 4;
  PageReader atCount(std::string_view(bytes).substr(countAt));
  EXPECT_EQ(atCount.ReadInt32(), 2);

  // After the menu's ZIndex: the count 2, then A, A1, A2, B depth first.
  PageWriter tail;
  tail.WriteInt32(2);
  auto item = [&](const std::string& name, int32_t groupIndex, int32_t children) {
    tail.WriteBool(false);
    tail.WriteByte(2);
    tail.WriteByte(2);
    tail.WriteByte(0);
    tail.WriteString("");
    tail.WriteBool(false);
    tail.WriteBool(false);
    tail.WriteBool(true);
    tail.WriteInt32(groupIndex);
    tail.WriteString("");
    tail.WriteInt32(-1);
    tail.WriteString(name);
    tail.WriteBool(false);
    tail.WriteInt16(0);
    tail.WriteInt32(0);
    tail.WriteBool(true);
    tail.WriteInt32(children);
  };
  item("A", 7, 2);
  item("A1", 0, 0);
  item("A2", 0, 0);
  item("B", 0, 0);
  PageWriter menuRecord;
  FindPageRecordClass(19)->write(menuRecord, *menu);
  ASSERT_TRUE(menuRecord.Bytes().ends_with(tail.Bytes()));
  std::string_view beforeTail(menuRecord.Bytes().data(), menuRecord.Bytes().size() - tail.Bytes().size());
  PageReader zIndex(beforeTail.substr(beforeTail.size() - 4));
  EXPECT_EQ(zIndex.ReadInt32(), 0);

  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(bytes));
  ASSERT_EQ(page.ComponentCount(), 3);
  auto* readMenu = static_cast<WebMenu*>(page.Components(0));
  TMainMenu* tree = readMenu->MainMenu();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(readMenu->AttachedMenu(), tree);
  EXPECT_EQ(page.Components(1), tree);  // right after its menu
  EXPECT_EQ(static_cast<WebLabel*>(page.Components(2))->ZIndex, 2);  // the tree counts in z-order
  ASSERT_EQ(tree->Count(), 2);
  TMenuItem* readA = tree->Items(0);
  EXPECT_EQ(readA->Name(), "A");
  EXPECT_EQ(readA->GroupIndex, 7);
  EXPECT_EQ(readA->Owner(), tree);
  ASSERT_EQ(readA->Count(), 2);
  EXPECT_EQ(readA->Items(0)->Name(), "A1");
  EXPECT_EQ(readA->Items(1)->Owner(), readA);
  EXPECT_EQ(tree->Items(1)->Name(), "B");
  EXPECT_EQ(tree->Items(1)->Count(), 0);
  EXPECT_EQ(Reports(), 0u);
}

TEST_F(ContainerRecordsTest, MenuWidthComesFromTheRecordAndStylesKeepTheirOwn) {
  TMainWebForm source;
  auto* menu = new WebMenu(&source);
  menu->SetParent(&source);
  menu->Width = 321;
  menu->MenuStyle.Width = 55;
  menu->MenuItemStyle.Width = 66;
  menu->MenuItemStyle.Font.SetStyle(fsBold);
  menu->MenuItemStyle.Alignment = TIWMenuAlignment::maCenter;
  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(Save(source)));
  auto* read = static_cast<WebMenu*>(page.Components(0));
  EXPECT_EQ(read->Width, 321);
  EXPECT_EQ(read->MenuStyle.Width, TIWMenuStyle().Width);
  EXPECT_EQ(read->MenuItemStyle.Width, TIWMenuStyle().Width);
  EXPECT_EQ(read->MenuItemStyle.Font.Style(), fsBold);
  EXPECT_EQ(read->MenuItemStyle.Alignment, TIWMenuAlignment::maCenter);
  EXPECT_EQ(read->MainMenu()->Count(), 0);
}

TEST_F(ContainerRecordsTest, AMenuAndItsTreeAreFreedOnceWhicheverGoesFirst) {
  TMainWebForm page;
  auto* first = new WebMenu(&page);
  first->MainMenu()->Add()->Add();
  new WebMenu(&page);
  ASSERT_EQ(page.ComponentCount(), 4);
  delete first;  // takes its tree with it
  EXPECT_EQ(page.ComponentCount(), 2);
  EXPECT_EQ(page.Components(0)->ClassName(), "WebMenu");
  EXPECT_EQ(page.Components(1)->ClassName(), "TMainMenu");
  page.ClearPage();  // the tree, last, goes before its menu
  EXPECT_EQ(page.ComponentCount(), 0);
}

TEST_F(ContainerRecordsTest, BadMenuItemTreesAreOneReport) {
  auto chain = [](int depth) {
    return [depth](PageWriter& w) {
      w.WriteInt32(1);
      for (int d = 1; d <= depth; ++d) MenuItemBytes(w, "", d, d < depth ? 1 : 0);
    };
  };
  struct Case {
    const char* what;
    std::function<void(PageWriter&)> items;
    bool reads;
  } cases[] = {
      {"64 levels", chain(64), true},
      {"65 levels", chain(65), false},
      {"count past the stream", [](PageWriter& w) {
         w.WriteInt32(2);
         MenuItemBytes(w, "A", 1, 0);
       }, false},
      {"huge count", [](PageWriter& w) { w.WriteInt32(0x7FFFFFFF); }, false},
      {"huge child count", [](PageWriter& w) {
         w.WriteInt32(1);
         MenuItemBytes(w, "A", 1, 0x40000000);
       }, false},
      {"name with an underscore", [](PageWriter& w) {
         w.WriteInt32(1);
         MenuItemBytes(w, "My_Item", 1, 0);
       }, false},
      {"sibling names in another case", [](PageWriter& w) {
         w.WriteInt32(2);
         MenuItemBytes(w, "File", 1, 0);
         MenuItemBytes(w, "FILE", 2, 0);
       }, false},
      {"same name on two levels", [](PageWriter& w) {
         w.WriteInt32(1);
         MenuItemBytes(w, "File", 1, 1);
         MenuItemBytes(w, "File", 2, 0);
       }, true},
      {"Break past mbBarBreak", [](PageWriter& w) {
         w.WriteInt32(1);
         MenuItemBytes(w, "A", 1, 0, 0, 3);
       }, false},
  };
  for (const auto& c : cases) {
    TMainWebForm page(&session);
    EXPECT_EQ(page.LoadPageBytes(MenuPage(c.items)), c.reads) << c.what;
    EXPECT_EQ(Reports(), c.reads ? 0u : 1u) << c.what;
    EXPECT_EQ(page.ComponentCount(), 2) << c.what;  // the menu stays with what was read
  }
}

TEST_F(ContainerRecordsTest, RegionKeepsItsRectangleAndScrollBars) {
  TMainWebForm source;
  auto* region = new WebRegion(&source);
  region->SetParent(&source);
  region->HorzScrollBar.Increment = 8;
  region->HorzScrollBar.Margin = 0;
  region->VertScrollBar.Increment = 0xFFFF;  // the full unsigned 16 bits
  region->VertScrollBar.Style = TScrollBarStyle::ssHotTrack;
  EXPECT_EQ(source.ComponentCount(), 1);
  EXPECT_EQ(region->Rectangle()->Owner(), region);
  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(Save(source)));
  ASSERT_EQ(page.ComponentCount(), 1);
  auto* read = static_cast<WebRegion*>(page.Components(0));
  EXPECT_EQ(read->HorzScrollBar.Increment, 8);
  EXPECT_EQ(read->HorzScrollBar.Margin, 0);
  EXPECT_EQ(read->VertScrollBar.Increment, 0xFFFF);
  EXPECT_EQ(read->VertScrollBar.Style, TScrollBarStyle::ssHotTrack);
  ASSERT_NE(read->Rectangle(), nullptr);
  EXPECT_EQ(read->Rectangle()->Owner(), read);
}

TEST_F(ContainerRecordsTest, GridSizeIsReadButNoCells) {
  TMainWebForm source;
  auto* grid = new WebGrid(&source);
  grid->SetParent(&source);
  grid->SetColumnCount(3);
  grid->SetRowCount(2);
  grid->Cell(1, 2).Text = "kept in memory only";
  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(Save(source)));
  auto* read = static_cast<WebGrid*>(page.Components(0));
  EXPECT_EQ(read->ColumnCount(), 3);
  EXPECT_EQ(read->RowCount(), 2);
  EXPECT_FALSE(read->HasCell(1, 2));
  EXPECT_EQ(read->Cell(1, 2).Text, "");
  EXPECT_THROW(read->Cell(2, 0), std::out_of_range);

  struct Case {
    const char* what;
    int32_t columns, rows;
    bool reads;
  } cases[] = {{"huge grid", 0x7FFFFFFF, 0x7FFFFFFF, true}, {"no columns", 0, 5, true},
               {"negative columns", -1, 2, false}, {"negative rows", 2, -3, false}};
  for (const auto& c : cases) {
    const RecordLayout& layout = *FindRecordLayout("WebGrid");
    PageWriter w;
    for (const RecordItem& item : layout.items) {
      if (item.name == "ColumnCount") {
        w.WriteInt32(c.columns);
      } else if (item.name == "RowCount") {
        w.WriteInt32(c.rows);
      } else {
        item.write(w, *grid);
      }
    }
    TMainWebForm one(&session);
    EXPECT_EQ(one.LoadPageBytes(PageWithRecords({{23, w.Bytes()}})), c.reads) << c.what;
    EXPECT_EQ(Reports(), c.reads ? 0u : 1u) << c.what;
  }
}

TEST_F(ContainerRecordsTest, TreeViewReadsOnlyAnEmptyItemList) {
  TMainWebForm source;
  auto* tree = new WebTreeView(&source);
  tree->SetParent(&source);
  tree->TreeViewImages.PlusImage = {"plus.gif", ""};
  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(Save(source)));
  auto* read = static_cast<WebTreeView*>(page.Components(0));
  EXPECT_EQ(read->ItemCount(), 0);
  EXPECT_EQ(read->TreeViewImages.PlusImage.Filename, "plus.gif");

  TMainWebForm one(&session);
  EXPECT_FALSE(one.LoadPageBytes(PageWithRecords({{24, TreeRecord(1)}})));
  EXPECT_EQ(Reports(), 1u);
}

TEST_F(ContainerRecordsTest, CountsOfZeroOrLessReadNoRecords) {
  for (int32_t count : {0, -1, INT32_MIN}) {
    SCOPED_TRACE(count);
    TMainWebForm menuPage(&session);
    ASSERT_TRUE(menuPage.LoadPageBytes(MenuPage([count](PageWriter& w) { w.WriteInt32(count); })));
    EXPECT_EQ(static_cast<WebMenu*>(menuPage.Components(0))->MainMenu()->Count(), 0);

    TMainWebForm childPage(&session);
    ASSERT_TRUE(childPage.LoadPageBytes(MenuPage([count](PageWriter& w) {
      w.WriteInt32(1);
      MenuItemBytes(w, "A", 1, count);
    })));
    TMainMenu* tree = static_cast<WebMenu*>(childPage.Components(0))->MainMenu();
    ASSERT_EQ(tree->Count(), 1);
    EXPECT_EQ(tree->Items(0)->Count(), 0);

    TMainWebForm treePage(&session);
    ASSERT_TRUE(treePage.LoadPageBytes(PageWithRecords({{24, TreeRecord(count)}})));
    EXPECT_EQ(static_cast<WebTreeView*>(treePage.Components(0))->ItemCount(), 0);
    EXPECT_EQ(Reports(), 0u);
  }
}

}  // namespace
