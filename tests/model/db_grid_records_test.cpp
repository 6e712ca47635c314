// Records of the data grid with its columns, and of the data navigator.
#include <gtest/gtest.h>

#include "model/page_model_context.h"
#include "model/objects/db_control_objects.h"
#include "model/page_handlers.h"
#include "record_fixture.h"
#include "test_box.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

const std::vector<std::string> kGridItems = {
    "reserved string", "Align", "BGColor", "BorderColors.Color", "BorderColors.Dark", "BorderColors.Light",
    "BorderSize", "BorderStyle", "Caption", "CellPadding", "CellSpacing", "Cursor", "DataSource", "Font",
    "FooterRowCount", "FrameBuffer", "FromStart", "Height", "HighlightColor", "HighlightRows", "Hint", "Left",
    "Lines", "Name", "Options", "RefreshMode", "RollOver", "RollOverColor", "RowAlternateColor", "RowClick",
    "RowCurrentColor", "RowHeaderColor", "RowLimit", "ShowHint", "Summary", "Tag", "Top", "UseFrame", "UseWidth",
    "Visible", "Width", "ZIndex", "columns"};

std::vector<std::string> NavigatorItems() {
  std::vector<std::string> items = {"reserved string", "Align"};
  const char* buttons[] = {"Cancel", "Delete", "Edit", "First", "Insert", "Last", "Next", "Post", "Prior", "Refresh"};
  for (const char* b : buttons) items.push_back(std::string("Confirmations.") + b);
  items.push_back("Cursor");
  for (const char* b : buttons)
    for (const char* state : {"_Disabled", "_Enabled"}) items.push_back(std::string("CustomImages.") + b + state);
  for (const char* i : {"DataSource", "Height", "Hint", "ImageHeight", "ImageWidth", "Left", "Name", "Orientation",
                        "ShowHint", "VisibleButtons", "Tag", "Top", "Visible", "Width", "ZIndex"})
    items.push_back(i);
  return items;
}

// One column record with distinct values, item by item in record order.
std::string ColumnRecord(int n, const std::string& linkField, const std::string& control = "",
                         const std::string& titleControl = "") {
  PageWriter w;
  auto font = [&](int k) {
    TIWFont f;
    f.SetFontName("Col font " + std::to_string(k));
    f.SetSize(k);
    w.WriteFont(f);
  };
  w.WriteByte(2);                        // Alignment: taCenter
  w.WriteInt32(0x010000 + n);            // BGColor
  w.WriteInt32(100 + n);                 // BlobCharLimit
  w.WriteByte(6);                        // CompareHighlight: hcLessThan
  w.WriteString("cmp" + std::to_string(n));  // CompareValue
  w.WriteString(control);                // Control
  w.WriteString("field" + std::to_string(n));  // DataField
  w.WriteBool(false);                    // DoSubmitValidation
  font(n);                               // Font
  w.WriteBool(true);                     // Header
  w.WriteString("20");                   // Height
  w.WriteString(linkField);              // LinkField
  w.WriteString("text" + std::to_string(n));  // Text
  w.WriteByte(1);                        // Title.Alignment: taRightJustify
  w.WriteInt32(0x020000 + n);            // Title.BGColor
  w.WriteString(titleControl);           // Title.Control
  w.WriteBool(false);                    // Title.DoSubmitValidation
  font(n + 50);                          // Title.Font
  w.WriteBool(true);                     // Title.Header
  w.WriteString("30");                   // Title.Height
  w.WriteString("Heading " + std::to_string(n));  // Title.Text
  w.WriteByte(3);                        // Title.VAlign: vaBaseline
  w.WriteBool(false);                    // Title.Visible
  w.WriteString("40%");                  // Title.Width
  w.WriteBool(false);                    // Title.Wrap
  w.WriteByte(2);                        // VAlign: vaBottom
  w.WriteString("50%");                  // Width
  w.WriteBool(false);                    // Wrap
  return w.TakeBytes();
}

// Sub-records of the distinct grid and navigator records: two columns, the
// first with a link field, and the buttons first, next and refresh.
void GroupItems(PageWriter& w, const std::string& item, int n) {
  if (item == "columns") {
    w.WriteInt32(2);
    for (const std::string& column : {ColumnRecord(n, "ID"), ColumnRecord(n + 1, "")})
      for (char ch : column) w.WriteByte(static_cast<uint8_t>(ch));
  } else if (item == "VisibleButtons") {
    w.WriteByte(0x05);
    w.WriteByte(0x02);
  } else {
    w.WriteFileReference({"img" + std::to_string(n) + ".png", "/i/" + std::to_string(n)});
  }
}

std::string Distinct(const char* cls, const std::string& name, int seed) {
  return DistinctRecord(*FindRecordLayout(cls), name, seed, {}, GroupItems);
}

const std::vector<RecordClassCase>& Tables() {
  static const std::vector<RecordClassCase> tables = {{28, "WebDBGrid", kGridItems},
                                                      {36, "WebDBNavigator", NavigatorItems()}};
  return tables;
}

class DbGridRecordsTest : public RecordTest {
 protected:
  // The grid record of Distinct() with its columns replaced by count and columns.
  static std::string GridWithColumns(int32_t count, const std::string& columns) {
    RecordLayout head = *FindRecordLayout("WebDBGrid");
    head.items.pop_back();
    PageWriter w;
    w.WriteInt32(count);
    return DistinctRecord(head, "Grid1", 0) + w.Bytes() + columns;
  }
};

TEST_F(DbGridRecordsTest, LayoutsFollowTheRecordTables) {
  ExpectLayouts(Tables());
}

TEST_F(DbGridRecordsTest, DistinctValuesReadAndWriteBackToTheSameBytes) {
  ExpectRoundTrips(Tables(), Distinct, {.resolveLinks = false});
}

TEST_F(DbGridRecordsTest, EveryCutOfAPageWithBothClassesIsOneReport) {
  ExpectOneReportPerCut(UnnamedRecords(Tables(), Distinct));
}

TEST_F(DbGridRecordsTest, ColumnValuesGoToTheirPropertiesAndCellsGetNoControls) {
  TMainWebForm page(&session);
  std::string columns = ColumnRecord(7, "ID", "") + ColumnRecord(8, "", "Edit1", "Edit2");
  ASSERT_TRUE(page.LoadPageBytes(PageWithRecords({{28, GridWithColumns(2, columns)}})));
  auto& grid = *static_cast<WebDBGrid*>(page.Components(0));
  ASSERT_EQ(grid.Columns.Count(), 2);
  const TIWDBGridColumn& c = grid.Columns[0];
  EXPECT_EQ(c.Alignment, TIWDBCellAlignment::taCenter);
  EXPECT_EQ(c.BGColor, 0x010007);
  EXPECT_EQ(c.BlobCharLimit, 107);
  EXPECT_EQ(c.CompareHighlight, TIWDBHighlightCompare::hcLessThan);
  EXPECT_EQ(c.CompareValue, "cmp7");
  EXPECT_EQ(c.DataField, "field7");
  EXPECT_FALSE(c.DoSubmitValidation);
  EXPECT_EQ(c.Font.FontName(), "Col font 7");
  EXPECT_TRUE(c.Header);
  EXPECT_EQ(c.Height, "20");
  EXPECT_EQ(c.LinkField, "ID");
  EXPECT_EQ(c.Text, "text7");
  EXPECT_EQ(c.Title.Alignment, TIWDBCellAlignment::taRightJustify);
  EXPECT_EQ(c.Title.BGColor, 0x020007);
  EXPECT_FALSE(c.Title.DoSubmitValidation);
  EXPECT_EQ(c.Title.Font.FontName(), "Col font 57");
  EXPECT_TRUE(c.Title.Header);
  EXPECT_EQ(c.Title.Height, "30");
  EXPECT_EQ(c.Title.Text, "Heading 7");
  EXPECT_EQ(c.Title.VAlign, TIWDBCellVAlign::vaBaseline);
  EXPECT_FALSE(c.Title.Visible);
  EXPECT_EQ(c.Title.Width, "40%");
  EXPECT_FALSE(c.Title.Wrap);
  EXPECT_EQ(c.VAlign, TIWDBCellVAlign::vaBottom);
  EXPECT_EQ(c.Width, "50%");
  EXPECT_FALSE(c.Wrap);
  EXPECT_FALSE(grid.Columns[1].Control);
  EXPECT_FALSE(grid.Columns[1].Title.Control);
}

TEST_F(DbGridRecordsTest, CellControlsAreWrittenByName) {
  TMainWebForm source;
  auto* grid = new WebDBGrid(&source);
  auto* edit = new TIWControl(&source);
  edit->SetName("Edit2");
  TIWDBGridColumn& column = grid->Columns.Add();
  column.Title.Control = edit;
  PageWriter w;
  WriteGridColumn(w, column);
  // Walk the column record up to Title.Control (item 16).
  PageReader r(w.Bytes());
  TIWFont font;
  r.ReadByte();
  r.ReadInt32();
  r.ReadInt32();
  r.ReadByte();
  r.ReadString();
  EXPECT_EQ(r.ReadString(), "");  // Control
  r.ReadString();
  r.ReadBool();
  r.ReadFont(font);
  r.ReadBool();
  r.ReadString();
  r.ReadString();
  r.ReadString();
  r.ReadByte();
  r.ReadInt32();
  EXPECT_EQ(r.ReadString(), "Edit2");  // Title.Control

  delete edit;  // a freed control leaves the cell
  EXPECT_FALSE(column.Title.Control);
}

TEST_F(DbGridRecordsTest, ReadColumnsReplaceTheGridsAndLinkFieldsGetTheClickHandler) {
  PageModelContext context;
  TMainWebForm page(&session, &context);
  auto* grid = new WebDBGrid(&page);
  grid->SetParent(&page);
  for (int i = 0; i < 3; ++i) grid->Columns.Add().DataField = "old";
  std::string record = GridWithColumns(2, ColumnRecord(1, "") + ColumnRecord(2, "ID"));
  PageReader r(record, &page);
  FindPageRecordClass(28)->read(r, *grid);
  ASSERT_EQ(grid->Columns.Count(), 2);
  EXPECT_EQ(grid->Columns[0].DataField, "field1");
  EXPECT_FALSE(grid->Columns[0].OnClick);
  ASSERT_TRUE(grid->Columns[1].OnClick);

  std::string seen;
  context.PageHandlers[static_cast<size_t>(PageHandler::GridColumnClick)] = [&](TIWControl& sender,
                                                                                 const std::string& value) {
    auto& g = static_cast<TIWDBGrid&>(sender);
    seen = g.ClickedColumn()->LinkField + "=" + value;
  };
  grid->ColumnClick(1, "42");
  grid->ColumnClick(0, "7");  // no handler: nothing
  EXPECT_EQ(seen, "ID=42");
  EXPECT_EQ(grid->ClickedColumn(), nullptr);

  // No columns stored: an empty collection.
  std::string empty = GridWithColumns(0, "");
  PageReader none(empty, &page);
  FindPageRecordClass(28)->read(none, *grid);
  EXPECT_EQ(grid->Columns.Count(), 0);
}

TEST_F(DbGridRecordsTest, ColumnCountsOfZeroOrLessReadNoColumns) {
  for (int32_t count : {0, -1, INT32_MIN}) {
    TMainWebForm page(&session);
    ASSERT_TRUE(page.LoadPageBytes(PageWithRecords({{28, GridWithColumns(count, "")}}))) << count;
    EXPECT_EQ(static_cast<WebDBGrid*>(page.Components(0))->Columns.Count(), 0) << count;
    EXPECT_EQ(Reports(), 0u) << count;
  }
}

TEST_F(DbGridRecordsTest, BadColumnCountsAndValuesAreOneReport) {
  std::string column = ColumnRecord(1, "");
  std::string badAlign = column;
  badAlign[0] = 3;
  struct {
    const char* what;
    std::string record;
  } cases[] = {
      {"count past the bytes left", GridWithColumns(2, column)},
      {"huge count", GridWithColumns(0x7FFFFFFF, column)},
      {"alignment past taCenter", GridWithColumns(1, badAlign)},
  };
  for (const auto& c : cases) {
    TMainWebForm page(&session);
    EXPECT_FALSE(page.LoadPageBytes(PageWithRecords({{28, c.record}}))) << c.what;
    EXPECT_EQ(Reports(), 1u) << c.what;
    EXPECT_EQ(page.ComponentCount(), 1) << c.what;
  }
}

TEST_F(DbGridRecordsTest, NavigatorButtonsAndEmptyTextsFollowTheRecord) {
  TMainWebForm source;
  auto* nav = new WebDBNavigator(&source);
  nav->SetName("Nav1");
  nav->SetParent(&source);
  nav->VisibleButtons = (1 << nbFirst) | (1 << nbNext) | (1 << nbRefresh);
  nav->Cursor = 3;
  std::string record = RecordOf(*nav);
  // VisibleButtons comes right before Tag, Top, Visible, Width and ZIndex.
  ASSERT_GE(record.size(), 19u);
  EXPECT_EQ(record.substr(record.size() - 19, 2), std::string("\x05\x02", 2));

  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(PageWithRecords({{36, record}})));
  auto* read = static_cast<WebDBNavigator*>(page.Components(0));
  EXPECT_EQ(read->VisibleButtons, nav->VisibleButtons);
  EXPECT_EQ(read->Cursor, 3);
  EXPECT_EQ(read->Confirmations.Delete, "");
  EXPECT_EQ(read->CustomImages.Refresh_Enabled, TIWFileReference{});

  std::string bad = record;
  bad[record.size() - 18] = 0x04;  // bit 10: no such button
  TMainWebForm badPage(&session);
  EXPECT_FALSE(badPage.LoadPageBytes(PageWithRecords({{36, bad}})));
  EXPECT_EQ(Reports(), 1u);
}

}  // namespace
