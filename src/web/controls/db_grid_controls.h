#pragma once
// The data grid with its columns, and the data navigator with its buttons.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/component.h"
#include "web/color.h"
#include "web/control.h"
#include "web/controls/data_link.h"
#include "web/file_reference.h"
#include "web/font.h"

namespace mardelle {

enum class TIWDBGridBorderStyle : uint8_t {
  tfDefault, tfVoid, tfAbove, tfBelow, tvHorizSides, tfVertSides, tfLeft, tfRight
};
enum class TIWDBGridLines : uint8_t { tlAll, tlNone, tlRows, tlCols };
// Options bits.
enum : uint8_t { dgIndicator = 1, dgShowTitles = 2 };
enum class TIWDBGridRefreshMode : uint8_t { rmAutomatic, rmAlways, rmManual };
enum class TIWDBCellAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TIWDBCellVAlign : uint8_t { vaMiddle, vaTop, vaBottom, vaBaseline };
enum class TIWDBHighlightCompare : uint8_t {
  hcNone, hcEqualTo, hcNotEqualTo, hcContains, hcDoesNotContain, hcGreaterThan, hcLessThan
};

// One cell of a data grid: a column's data cells share it, and its title is one.
class TIWDBGridCell {
 public:
  TIWDBGridCell() = default;
  TIWDBGridCell(const TIWDBGridCell&) = delete;
  TIWDBGridCell& operator=(const TIWDBGridCell&) = delete;

  TIWDBCellAlignment Alignment = TIWDBCellAlignment::taLeftJustify;
  int32_t BGColor = clNone;
  WeakLink<TIWControl> Control;  // a control shown in the cell instead of text
  bool DoSubmitValidation = true;
  TIWFont Font;
  bool Header = false;
  std::string Height;  // HTML length, such as "20" or "10%"
  std::string Text;
  TIWDBCellVAlign VAlign = TIWDBCellVAlign::vaMiddle;
  bool Visible = true;
  std::string Width;
  bool Wrap = true;
};

class TIWDBGrid;

class TIWDBGridColumn : public TIWDBGridCell {
 public:
  explicit TIWDBGridColumn(TIWDBGrid& grid) : grid_(grid) {}
  TIWDBGrid& Grid() const { return grid_; }

  int32_t BlobCharLimit = 0;  // 0: blob text shown whole
  TIWDBHighlightCompare CompareHighlight = TIWDBHighlightCompare::hcNone;
  std::string CompareValue;
  std::string DataField;
  std::string LinkField;  // a click on a value locates it by this field
  TIWDBGridCell Title;

  // A click on one of the column's values; the sender is the grid, whose
  // ClickedColumn() is this column while the handler runs.
  std::function<void(TIWControl& sender, const std::string& value)> OnClick;

 private:
  TIWDBGrid& grid_;
};

// The grid's columns in order; the grid owns them.
class TIWDBGridColumns {
 public:
  explicit TIWDBGridColumns(TIWDBGrid& grid) : grid_(grid) {}
  int Count() const { return static_cast<int>(columns_.size()); }
  TIWDBGridColumn& operator[](int index) const { return *columns_.at(index); }
  TIWDBGridColumn& Add();
  void Clear() { columns_.clear(); }
  // Frees the column at index; nothing for an index outside the list.
  void Delete(int index);
  // Moves the column at from to index to, the others shifting by one.
  void Move(int from, int to);
  int IndexOf(const TIWDBGridColumn& column) const;

 private:
  TIWDBGrid& grid_;
  std::vector<std::unique_ptr<TIWDBGridColumn>> columns_;
};

struct TIWDBGridBorderColors {
  int32_t Color = clNone;
  int32_t Dark = clNone;
  int32_t Light = clNone;
};

class TIWDBGrid : public TIWControl {
 public:
  explicit TIWDBGrid(Component* owner) : TIWControl(owner), Columns(*this) {}
  std::string ClassName() const override { return "TIWDBGrid"; }

  DataLink DataSource;
  int32_t BGColor = clNone;
  TIWDBGridBorderColors BorderColors;
  int32_t BorderSize = 1;
  TIWDBGridBorderStyle BorderStyle = TIWDBGridBorderStyle::tfDefault;
  std::string Caption;
  int32_t CellPadding = 0;
  int32_t CellSpacing = 0;
  int32_t FooterRowCount = 0;
  int32_t FrameBuffer = 40;
  bool FromStart = true;
  int32_t HighlightColor = clNone;
  bool HighlightRows = false;
  TIWDBGridLines Lines = TIWDBGridLines::tlAll;
  uint8_t Options = dgShowTitles;
  TIWDBGridRefreshMode RefreshMode = TIWDBGridRefreshMode::rmAutomatic;
  bool RollOver = false;
  int32_t RollOverColor = clNone;
  int32_t RowAlternateColor = clNone;
  bool RowClick = false;
  int32_t RowCurrentColor = clNone;
  int32_t RowHeaderColor = clNone;
  int32_t RowLimit = 0;  // rows per page, 0 for all
  std::string Summary;
  bool UseFrame = true;
  bool UseWidth = true;
  TIWDBGridColumns Columns;

  // Runs the OnClick of column index (if it has one) for a clicked value.
  void ColumnClick(int index, const std::string& value);
  // The column whose click is being handled, or none.
  TIWDBGridColumn* ClickedColumn() const { return clicked_; }

  // The records shown: count from record first (from 1). RowLimit rows a
  // page; FromStart counts the pages from the first record and shows the one
  // holding the current record, else the rows start at the current record.
  // A record being edited or inserted is shown alone.
  struct Window {
    int first = 1, count = 0;
  };
  Window RowWindow() const;

  void Render(RenderContext& ctx) const override;
  // A link column posts "<column index>:<link field value>" as its argument.
  bool HasEvent() const override;
  void FireEvent(const std::string& argument) override;

 private:
  TIWDBGridColumn* clicked_ = nullptr;
};

enum TIWDBNavButton : uint8_t { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
// Bit i for button i.
constexpr uint16_t kAllNavButtons = 0x03FF;

enum class TIWDBNavOrientation : uint8_t { orHorizontal, orVertical };

// The text each button asks the user to confirm before it acts; empty for none.
struct TIWDBNavConfirmations {
  std::string Cancel, Delete, Edit, First, Insert, Last, Next, Post, Prior, Refresh;
};

// Images that replace a button's own, per state; empty references for none.
struct TIWDBNavImages {
  TIWFileReference Cancel_Disabled, Cancel_Enabled, Delete_Disabled, Delete_Enabled, Edit_Disabled, Edit_Enabled,
      First_Disabled, First_Enabled, Insert_Disabled, Insert_Enabled, Last_Disabled, Last_Enabled, Next_Disabled,
      Next_Enabled, Post_Disabled, Post_Enabled, Prior_Disabled, Prior_Enabled, Refresh_Disabled, Refresh_Enabled;
};

class TIWDBNavigator : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWDBNavigator"; }

  DataLink DataSource;
  TIWDBNavConfirmations Confirmations;
  TIWDBNavImages CustomImages;
  int32_t ImageHeight = 24;
  int32_t ImageWidth = 24;
  TIWDBNavOrientation Orientation = TIWDBNavOrientation::orHorizontal;
  uint16_t VisibleButtons = kAllNavButtons;

  // Whether a button can act on the data set as it is now.
  bool ButtonEnabled(TIWDBNavButton button) const;
  void Render(RenderContext& ctx) const override;
  // The argument names the button: "First", "Prior" ... "Refresh". A button
  // that is hidden or cannot act now does nothing.
  bool HasEvent() const override { return DataSource && (VisibleButtons & kAllNavButtons); }
  void FireEvent(const std::string& argument) override;
  bool EventDiscardsInput(const std::string& argument) const override { return argument == "Cancel"; }
};

}  // namespace mardelle
