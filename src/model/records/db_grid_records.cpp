// Records of the data grid, with one column record per column, and of the
// data navigator.
#include <cstdint>

#include "model/objects/db_control_objects.h"
#include "model/page_handlers.h"
#include "model/records/record_class.h"

namespace mardelle {

namespace {

constexpr uint8_t kLastAlign = static_cast<uint8_t>(TAlign::alCustom);

template <class E>
void WriteOrdinal(PageWriter& w, E v) {
  w.WriteByte(static_cast<uint8_t>(v));
}

// A cell's control travels as its name; a read name is dropped, so a page
// never puts a control into a cell.
void WriteCellControl(PageWriter& w, const TIWDBGridCell& cell) {
  w.WriteString(cell.Control ? cell.Control->Name() : std::string());
}

// The smallest column record: every string empty.
size_t MinColumnRecordSize() {
  static const size_t size = [] {
    TIWDBGrid grid(nullptr);
    TIWDBGridColumn& empty = grid.Columns.Add();
    empty.Height.clear();
    empty.Width.clear();
    empty.Title.Height.clear();
    empty.Title.Width.clear();
    PageWriter w;
    WriteGridColumn(w, empty);
    return w.Bytes().size();
  }();
  return size;
}

void WriteColumns(PageWriter& w, const WebDBGrid& grid) {
  w.WriteInt32(grid.Columns.Count());
  for (int i = 0; i < grid.Columns.Count(); ++i) WriteGridColumn(w, grid.Columns[i]);
}

// The stored columns replace the grid's; those read before a failure stay.
void ReadColumns(PageReader& r, WebDBGrid& grid) {
  // Checked before anything is added: each column takes at least its smallest record.
  int32_t count = r.ReadCount(MinColumnRecordSize(), "column");
  grid.Columns.Clear();
  for (int32_t i = 0; i < count; ++i) ReadGridColumn(r, grid.Columns.Add());
}

void RegisterGrid() {
  LayoutBuilder<WebDBGrid> b;
  b.String("reserved string", &WebDBGrid::ReservedString)
      .Enum("Align", &WebDBGrid::Align, kLastAlign)
      .Int32("BGColor", &WebDBGrid::BGColor)
      .Int32("BorderColors.Color", [](const WebDBGrid& o) { return o.BorderColors.Color; },
             [](WebDBGrid& o, int32_t v) { o.BorderColors.Color = v; })
      .Int32("BorderColors.Dark", [](const WebDBGrid& o) { return o.BorderColors.Dark; },
             [](WebDBGrid& o, int32_t v) { o.BorderColors.Dark = v; })
      .Int32("BorderColors.Light", [](const WebDBGrid& o) { return o.BorderColors.Light; },
             [](WebDBGrid& o, int32_t v) { o.BorderColors.Light = v; })
      .Int32("BorderSize", &WebDBGrid::BorderSize)
      .Enum("BorderStyle", &WebDBGrid::BorderStyle, static_cast<uint8_t>(TIWDBGridBorderStyle::tfRight))
      .String("Caption", &WebDBGrid::Caption)
      .Int32("CellPadding", &WebDBGrid::CellPadding)
      .Int32("CellSpacing", &WebDBGrid::CellSpacing)
      .Int16("Cursor", &WebDBGrid::Cursor)
      .String("DataSource", [](const WebDBGrid& o) { return StoredLinkName(o.DataSource, o.DataSourceName); },
              [](WebDBGrid& o, const std::string& v) { o.DataSourceName = v; })
      .Font("Font", &WebDBGrid::Font)
      .Int32("FooterRowCount", &WebDBGrid::FooterRowCount)
      .Int32("FrameBuffer", &WebDBGrid::FrameBuffer)
      .Bool("FromStart", &WebDBGrid::FromStart)
      .Int32("Height", &WebDBGrid::Height)
      .Int32("HighlightColor", &WebDBGrid::HighlightColor)
      .Bool("HighlightRows", &WebDBGrid::HighlightRows)
      .String("Hint", &WebDBGrid::Hint)
      .Int32("Left", &WebDBGrid::Left)
      .Enum("Lines", &WebDBGrid::Lines, static_cast<uint8_t>(TIWDBGridLines::tlCols))
      .Name()
      .Set("Options", &WebDBGrid::Options, dgIndicator | dgShowTitles)
      .Enum("RefreshMode", &WebDBGrid::RefreshMode, static_cast<uint8_t>(TIWDBGridRefreshMode::rmManual))
      .Bool("RollOver", &WebDBGrid::RollOver)
      .Int32("RollOverColor", &WebDBGrid::RollOverColor)
      .Int32("RowAlternateColor", &WebDBGrid::RowAlternateColor)
      .Bool("RowClick", &WebDBGrid::RowClick)
      .Int32("RowCurrentColor", &WebDBGrid::RowCurrentColor)
      .Int32("RowHeaderColor", &WebDBGrid::RowHeaderColor)
      .Int32("RowLimit", &WebDBGrid::RowLimit)
      .Bool("ShowHint", &WebDBGrid::ShowHint)
      .String("Summary", &WebDBGrid::Summary)
      .Tag()
      .Int32("Top", &WebDBGrid::Top)
      .Bool("UseFrame", &WebDBGrid::UseFrame)
      .Bool("UseWidth", &WebDBGrid::UseWidth)
      .Bool("Visible", &WebDBGrid::Visible)
      .Int32("Width", &WebDBGrid::Width)
      .ZIndex()
      .Group("columns", WriteColumns, ReadColumns);
  RegisterRecordClass(true, b);
}

// Two bytes, little-endian: bit i for button i of the ten.
void WriteVisibleButtons(PageWriter& w, const WebDBNavigator& o) {
  w.WriteByte(static_cast<uint8_t>(o.VisibleButtons & 0xFF));
  w.WriteByte(static_cast<uint8_t>(o.VisibleButtons >> 8));
}
void ReadVisibleButtons(PageReader& r, WebDBNavigator& o) {
  size_t at = r.Position();
  uint16_t mask = r.ReadByte();
  mask |= static_cast<uint16_t>(r.ReadByte()) << 8;
  if (mask & ~kAllNavButtons) throw PageStreamError("Byte " + std::to_string(at) + " holds unknown buttons.");
  o.VisibleButtons = mask;
}

void RegisterNavigator() {
  using N = WebDBNavigator;
  LayoutBuilder<N> b;
  b.String("reserved string", &N::ReservedString).Enum("Align", &N::Align, kLastAlign);
  // Confirmation texts and images go into the navigator's own sub-objects.
  auto confirmation = [&b](const char* name, std::string TIWDBNavConfirmations::*m) {
    b.String(std::string("Confirmations.") + name, [m](const N& o) { return o.Confirmations.*m; },
             [m](N& o, const std::string& v) { o.Confirmations.*m = v; });
  };
  confirmation("Cancel", &TIWDBNavConfirmations::Cancel);
  confirmation("Delete", &TIWDBNavConfirmations::Delete);
  confirmation("Edit", &TIWDBNavConfirmations::Edit);
  confirmation("First", &TIWDBNavConfirmations::First);
  confirmation("Insert", &TIWDBNavConfirmations::Insert);
  confirmation("Last", &TIWDBNavConfirmations::Last);
  confirmation("Next", &TIWDBNavConfirmations::Next);
  confirmation("Post", &TIWDBNavConfirmations::Post);
  confirmation("Prior", &TIWDBNavConfirmations::Prior);
  confirmation("Refresh", &TIWDBNavConfirmations::Refresh);
  b.Int16("Cursor", &N::Cursor);
  auto image = [&b](const char* name, TIWFileReference TIWDBNavImages::*m) {
    b.Group(std::string("CustomImages.") + name,
            [m](PageWriter& w, const N& o) { w.WriteFileReference(o.CustomImages.*m); },
            [m](PageReader& r, N& o) { o.CustomImages.*m = r.ReadFileReference(); });
  };
  using I = TIWDBNavImages;
  image("Cancel_Disabled", &I::Cancel_Disabled);
  image("Cancel_Enabled", &I::Cancel_Enabled);
  image("Delete_Disabled", &I::Delete_Disabled);
  image("Delete_Enabled", &I::Delete_Enabled);
  image("Edit_Disabled", &I::Edit_Disabled);
  image("Edit_Enabled", &I::Edit_Enabled);
  image("First_Disabled", &I::First_Disabled);
  image("First_Enabled", &I::First_Enabled);
  image("Insert_Disabled", &I::Insert_Disabled);
  image("Insert_Enabled", &I::Insert_Enabled);
  image("Last_Disabled", &I::Last_Disabled);
  image("Last_Enabled", &I::Last_Enabled);
  image("Next_Disabled", &I::Next_Disabled);
  image("Next_Enabled", &I::Next_Enabled);
  image("Post_Disabled", &I::Post_Disabled);
  image("Post_Enabled", &I::Post_Enabled);
  image("Prior_Disabled", &I::Prior_Disabled);
  image("Prior_Enabled", &I::Prior_Enabled);
  image("Refresh_Disabled", &I::Refresh_Disabled);
  image("Refresh_Enabled", &I::Refresh_Enabled);
  b.String("DataSource", [](const N& o) { return StoredLinkName(o.DataSource, o.DataSourceName); },
           [](N& o, const std::string& v) { o.DataSourceName = v; })
      .Int32("Height", &N::Height)
      .String("Hint", &N::Hint)
      .Int32("ImageHeight", &N::ImageHeight)
      .Int32("ImageWidth", &N::ImageWidth)
      .Int32("Left", &N::Left)
      .Name()
      .Enum("Orientation", &N::Orientation, static_cast<uint8_t>(TIWDBNavOrientation::orVertical))
      .Bool("ShowHint", &N::ShowHint)
      .Group("VisibleButtons", WriteVisibleButtons, ReadVisibleButtons)
      .Tag()
      .Int32("Top", &N::Top)
      .Bool("Visible", &N::Visible)
      .Int32("Width", &N::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

}  // namespace

void WriteGridColumn(PageWriter& w, const TIWDBGridColumn& c) {
  WriteOrdinal(w, c.Alignment);
  w.WriteInt32(c.BGColor);
  w.WriteInt32(c.BlobCharLimit);
  WriteOrdinal(w, c.CompareHighlight);
  w.WriteString(c.CompareValue);
  WriteCellControl(w, c);
  w.WriteString(c.DataField);
  w.WriteBool(c.DoSubmitValidation);
  w.WriteFont(c.Font);
  w.WriteBool(c.Header);
  w.WriteString(c.Height);
  w.WriteString(c.LinkField);
  w.WriteString(c.Text);
  const TIWDBGridCell& t = c.Title;
  WriteOrdinal(w, t.Alignment);
  w.WriteInt32(t.BGColor);
  WriteCellControl(w, t);
  w.WriteBool(t.DoSubmitValidation);
  w.WriteFont(t.Font);
  w.WriteBool(t.Header);
  w.WriteString(t.Height);
  w.WriteString(t.Text);
  WriteOrdinal(w, t.VAlign);
  w.WriteBool(t.Visible);
  w.WriteString(t.Width);
  w.WriteBool(t.Wrap);
  WriteOrdinal(w, c.VAlign);
  w.WriteString(c.Width);
  w.WriteBool(c.Wrap);
}

void ReadGridColumn(PageReader& r, TIWDBGridColumn& c) {
  using A = TIWDBCellAlignment;
  using V = TIWDBCellVAlign;
  c.Alignment = r.ReadEnum(A::taCenter, "Alignment");
  c.BGColor = r.ReadInt32();
  c.BlobCharLimit = r.ReadInt32();
  c.CompareHighlight = r.ReadEnum(TIWDBHighlightCompare::hcLessThan, "CompareHighlight");
  c.CompareValue = r.ReadString();
  r.ReadString();  // Control
  c.DataField = r.ReadString();
  c.DoSubmitValidation = r.ReadBool();
  r.ReadFont(c.Font);
  c.Header = r.ReadBool();
  c.Height = r.ReadString();
  c.LinkField = r.ReadString();
  c.Text = r.ReadString();
  TIWDBGridCell& t = c.Title;
  t.Alignment = r.ReadEnum(A::taCenter, "Title.Alignment");
  t.BGColor = r.ReadInt32();
  r.ReadString();  // Title.Control
  t.DoSubmitValidation = r.ReadBool();
  r.ReadFont(t.Font);
  t.Header = r.ReadBool();
  t.Height = r.ReadString();
  t.Text = r.ReadString();
  t.VAlign = r.ReadEnum(V::vaBaseline, "Title.VAlign");
  t.Visible = r.ReadBool();
  t.Width = r.ReadString();
  t.Wrap = r.ReadBool();
  c.VAlign = r.ReadEnum(V::vaBaseline, "VAlign");
  c.Width = r.ReadString();
  c.Wrap = r.ReadBool();
  c.OnClick = c.LinkField.empty() ? nullptr : BindPageHandler(PageHandler::GridColumnClick);
}

void RegisterDbGridRecords() {
  RegisterGrid();
  RegisterNavigator();
}

}  // namespace mardelle
