// The grid column editors' logic.
#include <gtest/gtest.h>

#include "data/field_types.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/properties/editors/grid_columns_editor.h"

using namespace mardelle;

namespace {

class GridColumns : public ::testing::Test {
 protected:
  TMainWebForm page;
  WebDBGrid* grid = nullptr;
  WebTable* books = nullptr;
  void SetUp() override {
    grid = new WebDBGrid(&page);
    grid->SetName("Grid");
    books = new WebTable(&page);
    books->SetName("Books");
    for (const char* n : {"id", "title"}) books->AddField(uint8_t(FieldType::String), n);
  }
  void AddColumn(const std::string& title) {
    auto& c = grid->Columns.Add();
    c.Title.Text = title;
    c.DataField = title;
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (int i = 0; i < grid->Columns.Count(); ++i) out.push_back(grid->Columns[i].Title.Text);
    return out;
  }
};

TEST_F(GridColumns, ListDeleteAndMove) {
  for (const char* t : {"a", "b", "c"}) AddColumn(t);
  GridColumnsEditor e(*grid);
  EXPECT_EQ(e.Items().size(), 3u);
  EXPECT_EQ(e.StatusText(), "Columns: 3");
  EXPECT_EQ(e.MoveUp(0), -1);
  EXPECT_EQ(e.MoveDown(2), -1);
  EXPECT_EQ(e.Drop(1, 1), -1);
  EXPECT_FALSE(e.Changed());
  EXPECT_EQ(e.MoveDown(0), 1);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(e.Drop(2, 0), 0);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"c", "b", "a"}));
  e.DeleteColumns({2, 0});
  EXPECT_EQ(Titles(), std::vector<std::string>{"b"});
  EXPECT_EQ(e.StatusText(), "Columns: 1");
  EXPECT_TRUE(e.Changed());
}

TEST_F(GridColumns, SelectAndAddNeedsADataSetAndAppendsLeftAlignedColumns) {
  GridColumnsEditor e(*grid);
  std::string offer;
  EXPECT_FALSE(e.SelectOffer(offer));
  grid->DataSource.Set(books->OwnDataSource());
  ASSERT_TRUE(e.SelectOffer(offer));
  EXPECT_EQ(offer, "id\r\ntitle\r\n");
  e.AddColumns(offer);
  e.AddColumns(offer);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"id", "title", "id", "title"}));
  const TIWDBGridColumn& c = grid->Columns[1];
  EXPECT_EQ(c.DataField, "title");
  EXPECT_EQ(c.Title.BGColor, 0xC0C0C0);
  EXPECT_EQ(c.BGColor, clNone);
  EXPECT_EQ(c.Alignment, TIWDBCellAlignment::taLeftJustify);
  EXPECT_EQ(c.Title.Alignment, TIWDBCellAlignment::taLeftJustify);
  EXPECT_EQ(c.Width, "0");
  EXPECT_TRUE(e.Changed());
}

TEST_F(GridColumns, ANewColumnWithTheDialogsStartingValues) {
  GridColumnEditor d(*grid);
  EXPECT_TRUE(d.Ok(d.Initial(), false));
  ASSERT_EQ(grid->Columns.Count(), 1);
  const TIWDBGridColumn& c = grid->Columns[0];
  EXPECT_EQ(c.Title.Text, "");
  EXPECT_EQ(c.Title.BGColor, 0xC0C0C0);
  EXPECT_EQ(c.BGColor, clNone);
  EXPECT_EQ(c.Alignment, TIWDBCellAlignment::taCenter);
  EXPECT_EQ(c.Title.Alignment, TIWDBCellAlignment::taCenter);
  EXPECT_EQ(c.Width, "0");
}

TEST_F(GridColumns, EditingKeepsWhatWasNotTouched) {
  AddColumn("a");
  TIWDBGridColumn& c = grid->Columns[0];
  c.Alignment = TIWDBCellAlignment::taLeftJustify;
  c.Width = "120";
  GridColumnEditor d(*grid, &c);
  ColumnSettings s = d.Initial();
  EXPECT_EQ(s.alignment, "Left");
  EXPECT_EQ(s.width, 120);
  EXPECT_FALSE(d.Ok(s, false));
  s.title = "Renamed";
  EXPECT_TRUE(d.Ok(s, true));
  EXPECT_EQ(c.Title.Text, "Renamed");
  EXPECT_EQ(c.Alignment, TIWDBCellAlignment::taLeftJustify);
  EXPECT_EQ(c.Width, "120");
}

TEST_F(GridColumns, AWidthThatIsNotANumberReadsAsZeroAndStaysUnlessTouched) {
  struct Case {
    const char* width;
    int32_t value;
  };
  const Case cases[] = {{"80", 80}, {" 15 ", 15}, {"50%", 0}, {"abc", 0}, {"", 0}, {"-3", 0}, {"99999", 0}, {"20000", 20000}};
  for (const Case& k : cases) EXPECT_EQ(ColumnWidthValue(k.width), k.value) << k.width;

  AddColumn("a");
  TIWDBGridColumn& c = grid->Columns[0];
  c.Width = "50%";
  GridColumnEditor d(*grid, &c);
  ColumnSettings s = d.Initial();
  EXPECT_EQ(s.width, 0);
  s.title = "x";
  EXPECT_TRUE(d.Ok(s, true));
  EXPECT_EQ(c.Width, "50%");
  s.width = 40;
  s.widthTouched = true;
  EXPECT_TRUE(d.Ok(s, true));
  EXPECT_EQ(c.Width, "40");
}

}  // namespace
