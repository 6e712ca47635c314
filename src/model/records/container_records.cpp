// Records of the menus, regions, grids and tree views, item by item in record
// order, with the menu's style records and its item tree.
#include "model/objects/container_objects.h"
#include "model/records/record_class.h"

namespace mardelle {

namespace {

constexpr uint8_t kLastAlign = static_cast<uint8_t>(TAlign::alCustom);
// Deeper item trees than this are refused, so a hostile file cannot exhaust the stack.
constexpr int kMaxMenuDepth = 64;
// The smallest menu item record: four bytes, an empty caption, three bytes,
// GroupIndex, an empty hint, ImageIndex, an empty name, a byte, the shortcut,
// Tag, a byte and the child count.
constexpr size_t kMinMenuItemBytes = 4 + 4 + 3 + 4 + 4 + 4 + 4 + 1 + 2 + 4 + 1 + 4;

template <class E>
constexpr uint8_t Last(E e) {
  return static_cast<uint8_t>(e);
}

// An enumeration held in a nested object, checked like any other.
template <class C, class E>
LayoutBuilder<C>& NestedEnum(LayoutBuilder<C>& b, const std::string& name, std::function<E&(C&)> field, E last) {
  return b.Group(
      name, [field](PageWriter& w, const C& o) { w.WriteByte(static_cast<uint8_t>(field(const_cast<C&>(o)))); },
      [field, last, name](PageReader& r, C& o) { field(o) = r.ReadEnum(last, name); });
}

template <class C>
LayoutBuilder<C>& NestedFileRef(LayoutBuilder<C>& b, const std::string& name,
                                std::function<TIWFileReference&(C&)> field) {
  return b.Group(
      name, [field](PageWriter& w, const C& o) { w.WriteFileReference(field(const_cast<C&>(o))); },
      [field](PageReader& r, C& o) { field(o) = r.ReadFileReference(); });
}

// The menu style record; its last item is the Width of the menu control.
void WriteMenuStyle(PageWriter& w, const TIWMenuStyle& s, const TIWMenu& menu) {
  w.WriteByte(static_cast<uint8_t>(s.Alignment));
  w.WriteBool(s.Animation);
  w.WriteInt32(s.AnimationInterval);
  w.WriteInt32(s.AnimationSpeed);
  w.WriteBool(s.Border);
  w.WriteInt32(s.Color);
  w.WriteInt32(s.Font.Color());
  w.WriteString(s.Font.FontName());
  w.WriteInt32(s.Font.Size());
  w.WriteByte(s.Font.Style());
  w.WriteInt32(s.Height);
  w.WriteInt32(s.HighlightColor);
  w.WriteInt32(s.HighLightTextColor);
  w.WriteInt32(menu.Width);
}

void ReadMenuStyle(PageReader& r, TIWMenuStyle& s, TIWMenu& menu) {
  s.Alignment = r.ReadEnum(TIWMenuAlignment::maCenter, "Alignment");
  s.Animation = r.ReadBool();
  s.AnimationInterval = r.ReadInt32();
  s.AnimationSpeed = r.ReadInt32();
  s.Border = r.ReadBool();
  s.Color = r.ReadInt32();
  s.Font.SetColor(r.ReadInt32());
  s.Font.SetFontName(r.ReadString());
  s.Font.SetSize(r.ReadInt32());
  s.Font.SetStyle(r.ReadSet(fsBold | fsItalic | fsUnderline | fsStrikeOut));
  s.Height = r.ReadInt32();
  s.HighlightColor = r.ReadInt32();
  s.HighLightTextColor = r.ReadInt32();
  menu.Width = r.ReadInt32();  // the style's own Width is not stored
}

// One item, then its sub-items depth first, each level behind its count.
void WriteMenuItem(PageWriter& w, const TMenuItem& item, int depth) {
  if (depth > kMaxMenuDepth) throw PageStreamError("The menu is nested too deeply to be saved.");
  w.WriteBool(item.AutoCheck);
  w.WriteByte(static_cast<uint8_t>(item.AutoHotkeys));
  w.WriteByte(static_cast<uint8_t>(item.AutoLineReduction));
  w.WriteByte(static_cast<uint8_t>(item.Break));
  w.WriteString(item.Caption);
  w.WriteBool(item.Checked);
  w.WriteBool(item.Default);
  w.WriteBool(item.Enabled);
  w.WriteInt32(item.GroupIndex);
  w.WriteString(item.Hint);
  w.WriteInt32(item.ImageIndex);
  w.WriteString(item.Name());
  w.WriteBool(item.RadioItem);
  w.WriteInt16(static_cast<int16_t>(item.ShortCut));
  w.WriteInt32(item.Tag());
  w.WriteBool(item.Visible);
  w.WriteInt32(item.Count());
  for (int i = 0; i < item.Count(); ++i) WriteMenuItem(w, *item.Items(i), depth + 1);
}

void ReadMenuItem(PageReader& r, TMenuItem& item, int depth) {
  if (depth > kMaxMenuDepth) throw PageStreamError("The menu is nested too deeply.");
  item.AutoCheck = r.ReadBool();
  item.AutoHotkeys = r.ReadEnum(TMenuAutoFlag::maParent, "AutoHotkeys");
  item.AutoLineReduction = r.ReadEnum(TMenuAutoFlag::maParent, "AutoLineReduction");
  item.Break = r.ReadEnum(TMenuBreak::mbBarBreak, "Break");
  item.Caption = r.ReadString();
  item.Checked = r.ReadBool();
  item.Default = r.ReadBool();
  item.Enabled = r.ReadBool();
  item.GroupIndex = static_cast<uint8_t>(r.ReadInt32());
  item.Hint = r.ReadString();
  item.ImageIndex = r.ReadInt32();
  item.SetName(r.ReadString());  // as stored: the item's owner refuses a taken or bad name
  item.RadioItem = r.ReadBool();
  item.ShortCut = static_cast<uint16_t>(r.ReadInt16());
  item.SetTag(r.ReadInt32());
  item.Visible = r.ReadBool();
  int32_t count = r.ReadCount(kMinMenuItemBytes, "menu item");
  item.Clear();
  for (int32_t i = 0; i < count; ++i) ReadMenuItem(r, *item.Add(), depth + 1);
}

void WriteMenuItems(PageWriter& w, const WebMenu& o) {
  const TMainMenu* menu = o.MainMenu();
  int32_t count = menu ? menu->Count() : 0;
  w.WriteInt32(count);
  for (int32_t i = 0; i < count; ++i) WriteMenuItem(w, *menu->Items(i), 1);
}

void ReadMenuItems(PageReader& r, WebMenu& o) {
  int32_t count = r.ReadCount(kMinMenuItemBytes, "menu item");
  TMainMenu* menu = o.MainMenu();
  if (!menu) throw PageStreamError("The menu has no item tree to read into.");
  menu->Clear();
  for (int32_t i = 0; i < count; ++i) ReadMenuItem(r, *menu->Add(), 1);
}

void RegisterMenu() {
  LayoutBuilder<WebMenu> b;
  b.String("reserved string", &WebMenu::ReservedString)
      .Enum("Align", &WebMenu::Align, kLastAlign)
      .Enum("AutoSize", &WebMenu::AutoSize, Last(TIWMenuAutoSize::mnaFullHeight))
      .Int16("Cursor", &WebMenu::Cursor)
      .String("Hint", &WebMenu::Hint)
      .Enum("ItemSpacing", &WebMenu::ItemSpacing, Last(TIWMenuItemSpacing::itsEvenlySpaced))
      .Int32("Left", &WebMenu::Left)
      .Name()
      .Enum("Orientation", &WebMenu::Orientation, Last(TIWMenuOrientation::iwOVertical))
      .Bool("ShowHint", &WebMenu::ShowHint)
      .Int32("TimeOut", &WebMenu::TimeOut)
      .Group("MenuStyle", [](PageWriter& w, const WebMenu& o) { WriteMenuStyle(w, o.MenuStyle, o); },
             [](PageReader& r, WebMenu& o) { ReadMenuStyle(r, o.MenuStyle, o); })
      .Group("MenuItemStyle", [](PageWriter& w, const WebMenu& o) { WriteMenuStyle(w, o.MenuItemStyle, o); },
             [](PageReader& r, WebMenu& o) { ReadMenuStyle(r, o.MenuItemStyle, o); })
      .Tag()
      .Int32("Top", &WebMenu::Top)
      .Bool("Visible", &WebMenu::Visible)
      .Int32("Width", &WebMenu::Width)
      .ZIndex()
      .Group("items", WriteMenuItems, ReadMenuItems);
  RegisterRecordClass(true, b);
}

// The thirteen items of one of the region's scroll bars.
void ScrollBarItems(LayoutBuilder<WebRegion>& b, const std::string& prefix, TControlScrollBar TIWRegion::*bar) {
  using S = TControlScrollBar;
  auto i32 = [&](const char* name, int32_t S::*m) {
    b.Int32(prefix + " " + name, [bar, m](const WebRegion& o) { return (o.*bar).*m; },
            [bar, m](WebRegion& o, int32_t v) { (o.*bar).*m = v; });
  };
  auto u16 = [&](const char* name, uint16_t S::*m) {  // widened without sign, stored as the low 16 bits
    b.Int32(prefix + " " + name, [bar, m](const WebRegion& o) { return static_cast<int32_t>((o.*bar).*m); },
            [bar, m](WebRegion& o, int32_t v) { (o.*bar).*m = static_cast<uint16_t>(v); });
  };
  auto flag = [&](const char* name, bool S::*m) {
    b.Bool(prefix + " " + name, [bar, m](const WebRegion& o) { return (o.*bar).*m; },
           [bar, m](WebRegion& o, bool v) { (o.*bar).*m = v; });
  };
  i32("ButtonSize", &S::ButtonSize);
  i32("Color", &S::Color);
  u16("Increment", &S::Increment);
  u16("Margin", &S::Margin);
  flag("ParentColor", &S::ParentColor);
  i32("Position", &S::Position);
  i32("Range", &S::Range);
  i32("Size", &S::Size);
  flag("Smooth", &S::Smooth);
  NestedEnum<WebRegion, TScrollBarStyle>(b, prefix + " Style",
                                         [bar](WebRegion& o) -> TScrollBarStyle& { return (o.*bar).Style; },
                                         TScrollBarStyle::ssHotTrack);
  i32("ThumbSize", &S::ThumbSize);
  flag("Tracking", &S::Tracking);
  flag("Visible", &S::Visible);
}

void RegisterRegion() {
  LayoutBuilder<WebRegion> b;
  b.String("reserved string", &WebRegion::ReservedString)
      .Enum("Align", &WebRegion::Align, kLastAlign)
      .Int32("Color", &WebRegion::Color)
      .Int16("Cursor", &WebRegion::Cursor)
      .Int32("Height", &WebRegion::Height)
      .String("Hint", &WebRegion::Hint)
      .Int32("Left", &WebRegion::Left)
      .Name()
      .TabOrder();
  ScrollBarItems(b, "HorzScrollBar", &TIWRegion::HorzScrollBar);
  ScrollBarItems(b, "VertScrollBar", &TIWRegion::VertScrollBar);
  b.Tag()
      .Int32("Top", &WebRegion::Top)
      .Bool("Visible", &WebRegion::Visible)
      .Int32("Width", &WebRegion::Width);
  RegisterRecordClass(true, b);
}

void RegisterGrid() {
  LayoutBuilder<WebGrid> b;
  auto border = [&b](const char* name, int32_t TIWGridBorderColors::*m) {
    b.Int32(std::string("BorderColors ") + name, [m](const WebGrid& o) { return o.BorderColors.*m; },
            [m](WebGrid& o, int32_t v) { o.BorderColors.*m = v; });
  };
  b.String("reserved string", &WebGrid::ReservedString)
      .Enum("Align", &WebGrid::Align, kLastAlign)
      .Int32("BGColor", &WebGrid::BGColor);
  border("Color", &TIWGridBorderColors::Color);
  border("Dark", &TIWGridBorderColors::Dark);
  border("Light", &TIWGridBorderColors::Light);
  b.Int32("BorderSize", &WebGrid::BorderSize)
      .Enum("BorderStyle", &WebGrid::BorderStyle, Last(TIWGridBorderStyle::tfRight))
      .String("Caption", &WebGrid::Caption)
      .Int32("CellPadding", &WebGrid::CellPadding)
      .Int32("CellSpacing", &WebGrid::CellSpacing)
      .Int32("ColumnCount", [](const WebGrid& o) { return o.ColumnCount(); },
             [](WebGrid& o, int32_t v) { o.SetColumnCount(v); })
      .Int16("Cursor", &WebGrid::Cursor)
      .Font("Font", &WebGrid::Font)
      .Int32("FrameBuffer", &WebGrid::FrameBuffer)
      .Int32("Height", &WebGrid::Height)
      .String("Hint", &WebGrid::Hint)
      .Int32("Left", &WebGrid::Left)
      .Enum("Lines", &WebGrid::Lines, Last(TIWGridLines::tlCols))
      .Name()
      .Int32("RowCount", [](const WebGrid& o) { return o.RowCount(); }, [](WebGrid& o, int32_t v) { o.SetRowCount(v); })
      .Bool("ShowHint", &WebGrid::ShowHint)
      .String("Summary", &WebGrid::Summary)
      .Tag()
      .Int32("Top", &WebGrid::Top)
      .Bool("UseFrame", &WebGrid::UseFrame)
      .Bool("UseWidth", &WebGrid::UseWidth)
      .Bool("Visible", &WebGrid::Visible)
      .Int32("Width", &WebGrid::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

// A tree item's record is empty: only the count is stored, and reading it
// needs an existing item of each index, so a fresh tree view reads only 0.
void WriteTreeItem(PageWriter&, const TIWTreeViewItem&) {}
void ReadTreeItem(PageReader&, TIWTreeViewItem&) {}

void WriteTreeItems(PageWriter& w, const WebTreeView& o) {
  w.WriteInt32(o.ItemCount());
  for (int32_t i = 0; i < o.ItemCount(); ++i) WriteTreeItem(w, o.Item(i));
}

void ReadTreeItems(PageReader& r, WebTreeView& o) {
  int32_t count = r.ReadCount(0, "tree item");
  for (int32_t i = 0; i < count; ++i) ReadTreeItem(r, o.Item(i));  // throws past the existing items
}

void RegisterTreeView() {
  using I = TIWTreeViewImages;
  LayoutBuilder<WebTreeView> b;
  auto image = [&b](const char* name, TIWFileReference I::*m) {
    NestedFileRef<WebTreeView>(b, name, [m](WebTreeView& o) -> TIWFileReference& { return o.TreeViewImages.*m; });
  };
  b.String("reserved string", &WebTreeView::ReservedString6)
      .Enum("Align", &WebTreeView::Align, kLastAlign)
      .Int16("Cursor", &WebTreeView::Cursor)
      .Font("Font", &WebTreeView::Font)
      .Int32("Height", &WebTreeView::Height)
      .String("Hint", &WebTreeView::Hint)
      .Bool("HorScrollBarVisible", &WebTreeView::HorScrollBarVisible)
      .Group("item count", WriteTreeItems, ReadTreeItems)
      .Int32("Left", &WebTreeView::Left)
      .Name()
      .Bool("ShowHint", &WebTreeView::ShowHint);
  image("ClosedFolderImage", &I::ClosedFolderImage);
  image("DocumentImage", &I::DocumentImage);
  image("MinusImage", &I::MinusImage);
  image("OpenFolderImage", &I::OpenFolderImage);
  image("PlusImage", &I::PlusImage);
  b.Bool("VertScrollBarVisible", &WebTreeView::VertScrollBarVisible)
      .String("reserved string", &WebTreeView::ReservedString1)
      .String("reserved string", &WebTreeView::ReservedString2)
      .String("reserved string", &WebTreeView::ReservedString3)
      .String("reserved string", &WebTreeView::ReservedString4)
      .String("reserved string", &WebTreeView::ReservedString5)
      .Tag()
      .Int32("Top", &WebTreeView::Top)
      .Bool("Visible", &WebTreeView::Visible)
      .Int32("Width", &WebTreeView::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

}  // namespace

void RegisterContainerRecords() {
  RegisterMenu();
  RegisterRegion();
  RegisterGrid();
  RegisterTreeView();
}

}  // namespace mardelle
