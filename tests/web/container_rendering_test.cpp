// What menus, regions, grids and tree views put on the page.
#include <gtest/gtest.h>

#include "web/app_form.h"
#include "web/application.h"
#include "web/controls/container_controls.h"
#include "web/controls/text_controls.h"
#include "web/page_renderer.h"
#include "web/render_context.h"
#include "render_fixture.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

TMenuItem* Item(TMenuItemList& parent, const char* caption) {
  TMenuItem* item = parent.Add();
  item->Caption = caption;
  return item;
}

// The menu's item lists, without the style rules and the box around them.
std::string MenuLists(const TIWMenu& menu) {
  std::string html = Html(menu);
  size_t b = html.find("<ul>"), e = html.rfind("</div>");
  return b == std::string::npos ? std::string() : html.substr(b, e - b);
}

TEST(ContainerRendering, EveryStringPropertyIsEscaped) {
  TIWAppForm form;
  auto* menu = Add<TIWMenu>(form, "M");
  TMainMenu& tree = *new TMainMenu(&form);  // owned by the form
  menu->SetAttachedMenu(&tree);
  TMenuItem* top = Item(tree, kPayload);
  top->Hint = kPayload;
  Item(*top, kPayload)->Hint = kPayload;
  menu->MenuStyle.Font.SetFontName("x}</style><script>");
  auto* region = Add<TIWRegion>(form, "R");
  region->Rectangle()->Text = kPayload;
  auto* grid = Add<TIWGrid>(form, "G");
  grid->Caption = grid->Summary = kPayload;
  grid->SetColumnCount(2);
  grid->Cell(0, 1).Text = kPayload;
  auto* tree2 = Add<TIWTreeView>(form, "T");
  tree2->AddItem(kPayload);
  tree2->TreeViewImages.DocumentImage.URL = "javascript:alert(1)";
  for (TIWControl* c : std::initializer_list<TIWControl*>{menu, region, grid, tree2}) {
    c->Hint = kPayload;
    c->ShowHint = true;
    std::string html = Html(*c);
    EXPECT_EQ(html.find("<script>"), std::string::npos) << c->Name() << ": " << html;
    size_t styleEnds = 0;
    for (size_t at = html.find("</style"); at != std::string::npos; at = html.find("</style", at + 1)) ++styleEnds;
    EXPECT_LE(styleEnds, 1u) << c->Name() << ": " << html;  // only the menu's own rules end there
    EXPECT_EQ(html.find("\"'&x"), std::string::npos) << c->Name() << ": " << html;
    EXPECT_EQ(html.find("javascript:"), std::string::npos) << c->Name() << ": " << html;
  }
  EXPECT_NE(Html(*grid).find("&lt;script&gt;"), std::string::npos);  // shown as text
}

TEST(ContainerRendering, MenuTreeRendersNestedInOrder) {
  TIWAppForm form;
  auto* menu = Add<TIWMenu>(form, "M");
  TMainMenu& tree = *new TMainMenu(&form);  // owned by the form
  menu->SetAttachedMenu(&tree);
  TMenuItem* a = Item(tree, "&File");
  Item(*a, "Open");
  TMenuItem* a2 = Item(*a, "Save && close");
  Item(*a2, "Deep");
  Item(tree, "Hidden")->Visible = false;
  TMenuItem* off = Item(tree, "Off");
  off->Enabled = false;
  off->Hint = "not now";
  Item(*off, "Unreachable");
  Item(tree, "B");
  EXPECT_EQ(MenuLists(*menu),
            "<ul><li><span>File</span><ul><li><span>Open</span></li><li><span>Save &amp; close</span>"
            "<ul><li><span>Deep</span></li></ul></li></ul></li>"
            "<li><span title=\"not now\" aria-disabled=\"true\" style=\"color:#808080\">Off</span></li>"
            "<li><span>B</span></li></ul>");
  // The items post nothing: no handler is ever given to them.
  EXPECT_FALSE(menu->HasEvent());
  EXPECT_EQ(Html(*menu).find("onclick"), std::string::npos);

  tree.Clear();
  EXPECT_EQ(MenuLists(*menu), "<ul></ul>");
  menu->SetAttachedMenu(nullptr);
  EXPECT_EQ(MenuLists(*menu), "");
}

TEST(ContainerRendering, MenuStylesScopeToTheirMenu) {
  TIWAppForm form;
  auto* menu = Add<TIWMenu>(form, "Bar");
  menu->Left = 5;
  menu->Top = 6;
  menu->Width = 300;
  menu->MenuStyle.Color = 0x0000FF;
  menu->MenuItemStyle.HighlightColor = 0x00FF00;
  menu->Orientation = TIWMenuOrientation::iwOVertical;
  std::string html = Html(*menu);
  EXPECT_NE(html.find("#Bar>ul>li{display:block;background-color:#ff0000;"), std::string::npos) << html;
  EXPECT_NE(html.find("#Bar li li:hover{background-color:#00ff00;}"), std::string::npos) << html;
  EXPECT_NE(html.find("position:absolute;left:5px;top:6px;z-index:0;"), std::string::npos) << html;
  EXPECT_NE(html.find("width:300px;"), std::string::npos) << html;
  menu->AutoSize = TIWMenuAutoSize::mnaFullWidth;
  EXPECT_NE(Html(*menu).find("width:100%;"), std::string::npos);
  // A menu bar's items stand apart.
  menu->Orientation = TIWMenuOrientation::iwOHorizontal;
  EXPECT_NE(Html(*menu).find("#Bar>ul>li{display:inline-block;padding:0 8px;"), std::string::npos) << Html(*menu);
}

TEST(ContainerRendering, RegionDrawsBehindTheControlsInItsArea) {
  TIWAppForm form;
  auto* inside = Add<TIWEdit>(form, "Inside");
  inside->Left = 20;
  inside->Top = 20;
  inside->Width = 50;
  inside->Height = 20;
  inside->ZIndex = 0;
  auto* outside = Add<TIWEdit>(form, "Outside");
  outside->Left = 500;
  outside->Top = 500;
  outside->Width = 10;
  outside->Height = 10;
  outside->ZIndex = -40;
  auto* region = Add<TIWRegion>(form, "R");
  region->Left = 10;
  region->Top = 10;
  region->Width = 200;
  region->Height = 100;
  region->Color = 0xFF0000;
  region->HorzScrollBar.Visible = false;
  std::string html = Html(*region);
  EXPECT_NE(html.find("position:absolute;left:10px;top:10px;width:200px;height:100px;z-index:0;"), std::string::npos)
      << html;
  EXPECT_NE(html.find("background-color:#0000ff;overflow-x:hidden;overflow-y:auto;z-index:-1;"), std::string::npos)
      << html;
  inside->Visible = false;  // a hidden control leaves the region where it is
  EXPECT_EQ(Html(*region).find("z-index:-1;"), std::string::npos);
  inside->Visible = true;
  // Its rectangle's text shows inside it, filling the region.
  region->Rectangle()->Text = "Area";
  html = Html(*region);
  EXPECT_NE(html.find("left:0;top:0;width:100%;height:100%;"), std::string::npos) << html;
  EXPECT_NE(html.find(">Area</div></div>"), std::string::npos) << html;
}

TEST(ContainerRendering, GridShowsItsCellsInRowsAndColumns) {
  TIWAppForm form;
  auto* grid = Add<TIWGrid>(form, "G");
  grid->Left = 7;
  grid->Top = 8;
  grid->Width = 120;
  grid->Height = 50;
  grid->BGColor = 0x00FFFF;
  grid->Caption = "Totals";
  grid->SetColumnCount(3);
  grid->SetRowCount(2);
  grid->Cell(0, 0).Text = "a";
  grid->Cell(1, 2).Text = "z";
  std::string html = Html(*grid);
  // The grid keeps its size, its table scrolling within it, and a cell shows
  // one line cut at the grid's width.
  EXPECT_NE(html.find("<div id=\"G\" style=\"position:absolute;left:7px;top:8px;width:120px;height:50px;z-index:0;"
                      "overflow:auto;\"><style>#G td{max-width:120px;overflow:hidden;text-overflow:ellipsis;"
                      "white-space:nowrap}</style><table style=\"background-color:#ffff00;width:100%;\""),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<caption>Totals</caption><tr><td>a</td><td></td><td></td></tr>"
                      "<tr><td></td><td></td><td>z</td></tr></table></div>"),
            std::string::npos)
      << html;
  EXPECT_FALSE(grid->HasCell(0, 1));  // rendering makes no cells

  struct Case {
    TIWGridLines lines;
    TIWGridBorderStyle style;
    const char* attrs;
  } cases[] = {
      {TIWGridLines::tlAll, TIWGridBorderStyle::tfDefault, " border=\"1\" rules=\"all\""},
      {TIWGridLines::tlRows, TIWGridBorderStyle::tfVoid, " border=\"1\" frame=\"void\" rules=\"rows\""},
      {TIWGridLines::tlCols, TIWGridBorderStyle::tfRight, " border=\"1\" frame=\"rhs\" rules=\"cols\""},
  };
  for (const auto& c : cases) {
    grid->Lines = c.lines;
    grid->BorderStyle = c.style;
    EXPECT_NE(Html(*grid).find(c.attrs), std::string::npos) << Html(*grid);
  }
  grid->UseFrame = false;
  EXPECT_NE(Html(*grid).find(" border=\"0\""), std::string::npos);
}

TEST(ContainerRendering, HugeGridRendersABoundedTable) {
  TIWAppForm form;
  auto* grid = Add<TIWGrid>(form, "G");
  grid->SetColumnCount(2'000'000'000);
  grid->SetRowCount(2'000'000'000);
  std::string html = Html(*grid);
  EXPECT_LT(html.size(), 20'000'000u);
  EXPECT_NE(html.find("<td></td>"), std::string::npos);
}

TEST(ContainerRendering, TreeViewShowsItsItemsOrNothing) {
  TIWAppForm form;
  auto* tree = Add<TIWTreeView>(form, "T");
  tree->Left = 3;
  tree->Top = 4;
  tree->Width = 100;
  tree->Height = 200;
  tree->HorScrollBarVisible = false;
  std::string html = Html(*tree);
  EXPECT_NE(html.find("position:absolute;left:3px;top:4px;width:100px;height:200px;z-index:0;"
                      "overflow-x:hidden;overflow-y:auto;"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<ul style=\"list-style:none;margin:0;padding:0\"></ul></div>"), std::string::npos) << html;
  tree->AddItem("One");
  tree->AddItem("Two");
  tree->TreeViewImages.DocumentImage.Filename = "doc.gif";
  html = Html(*tree);
  EXPECT_NE(html.find("<li><img alt=\"\" src=\"/files/doc.gif\"> One</li><li><img alt=\"\" src=\"/files/doc.gif\"> Two</li>"),
            std::string::npos)
      << html;
}

// The tab index of the element with this id in a page; "" for none.
std::string TabIndexOf(const std::string& page, const std::string& id) {
  size_t at = page.find("id=\"" + id + "\"");
  if (at == std::string::npos) return "?";
  size_t end = page.find('>', at), tab = page.find("tabindex=\"", at);
  if (tab == std::string::npos || tab > end) return "";
  tab += 10;
  return page.substr(tab, page.find('"', tab) - tab);
}

TEST(ContainerRendering, RegionsKeepOutOfTheControlsTabOrder) {
  TIWAppForm form;
  auto* a = Add<TIWEdit>(form, "A");
  auto* r1 = Add<TIWRegion>(form, "R1");
  auto* b = Add<TIWEdit>(form, "B");
  auto* r2 = Add<TIWRegion>(form, "R2");
  EXPECT_EQ(form.TabList(), (std::vector<TIWControl*>{a, b}));
  // The regions keep an order of their own.
  EXPECT_EQ(r1->TabOrder(), 0);
  EXPECT_EQ(r2->TabOrder(), 1);
  r2->SetTabOrder(0);
  EXPECT_EQ(r1->TabOrder(), 1);
  EXPECT_EQ(r2->TabOrder(), 0);
  EXPECT_EQ(b->TabOrder(), 1);
  TIWApplication session("s", "");
  const std::string page = RenderPage(form, session, {});
  EXPECT_EQ(TabIndexOf(page, "A"), "1");
  EXPECT_EQ(TabIndexOf(page, "B"), "2");
  EXPECT_EQ(TabIndexOf(page, "R1"), "");
  EXPECT_EQ(TabIndexOf(page, "R2"), "");
  EXPECT_EQ(Html(*r1).find("tabindex"), std::string::npos);
}

TEST(ContainerRendering, APageOfTheseControlsRendersWholeAndFiresNothing) {
  TIWAppForm form;
  auto* menu = Add<TIWMenu>(form, "M");
  TMainMenu& tree = *new TMainMenu(&form);  // owned by the form
  menu->SetAttachedMenu(&tree);
  Item(tree, "Only");
  Add<TIWRegion>(form, "R");
  Add<TIWGrid>(form, "G");
  Add<TIWTreeView>(form, "T");
  TIWApplication session("s", "");
  std::string page = RenderPage(form, session, {});
  for (const char* id : {"id=\"M\"", "id=\"R\"", "id=\"G\"", "id=\"T\"", ">Only<"})
    EXPECT_NE(page.find(id), std::string::npos) << id;
  EXPECT_TRUE(session.Rendered->events.empty());
  EXPECT_TRUE(session.Rendered->inputs.empty());
}

}  // namespace
