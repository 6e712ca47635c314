#pragma once
// Menus with their item trees, regions, grids of cells and tree views.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/component.h"
#include "web/color.h"
#include "web/control.h"
#include "web/controls/graphics_controls.h"
#include "web/file_reference.h"
#include "web/font.h"

namespace mardelle {

class TMenuItem;

// A component whose owned components are its menu items, in menu order.
class TMenuItemList : public Component {
 public:
  using Component::Component;
  int Count() const { return ComponentCount(); }
  TMenuItem* Items(int index) const;
  // Appends a new item owned by this one.
  TMenuItem* Add();
  // Frees every item with its sub-items.
  void Clear() { DestroyComponents(); }
};

enum class TMenuAutoFlag : uint8_t { maAutomatic, maManual, maParent };
enum class TMenuBreak : uint8_t { mbNone, mbBreak, mbBarBreak };

class TMenuItem : public TMenuItemList {
 public:
  using TMenuItemList::TMenuItemList;
  std::string ClassName() const override { return "TMenuItem"; }

  bool AutoCheck = false;
  TMenuAutoFlag AutoHotkeys = TMenuAutoFlag::maParent;
  TMenuAutoFlag AutoLineReduction = TMenuAutoFlag::maParent;
  TMenuBreak Break = TMenuBreak::mbNone;
  std::string Caption;
  bool Checked = false;
  bool Default = false;
  bool Enabled = true;
  uint8_t GroupIndex = 0;
  std::string Hint;
  int32_t ImageIndex = -1;
  bool RadioItem = false;
  uint16_t ShortCut = 0;  // 0 for none
  bool Visible = true;
};

// The item tree a web menu shows.
class TMainMenu : public TMenuItemList {
 public:
  using TMenuItemList::TMenuItemList;
  std::string ClassName() const override { return "TMainMenu"; }
};

enum class TIWMenuAutoSize : uint8_t { mnaNone, mnaFullWidth, mnaFullHeight };
enum class TIWMenuItemSpacing : uint8_t { itsNone, itsEvenlySpaced };
enum class TIWMenuOrientation : uint8_t { iwOHorizontal, iwOVertical };
enum class TIWMenuAlignment : uint8_t { maLeft, maRight, maBottom, maTop, maCenter };

// The look of a menu bar or of its drop-down items.
struct TIWMenuStyle {
  TIWMenuAlignment Alignment = TIWMenuAlignment::maLeft;
  bool Animation = false;
  int32_t AnimationInterval = 0;
  int32_t AnimationSpeed = 0;
  bool Border = false;
  int32_t Color = clNone;
  TIWFont Font;
  int32_t Height = 20;
  int32_t HighlightColor = clNone;
  int32_t HighLightTextColor = clNone;
  int32_t Width = 100;
};

class TIWMenu : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWMenu"; }
  // The visible items as nested lists; the items post nothing.
  void Render(RenderContext& ctx) const override;

  TIWMenuAutoSize AutoSize = TIWMenuAutoSize::mnaNone;
  TIWMenuItemSpacing ItemSpacing = TIWMenuItemSpacing::itsNone;
  TIWMenuOrientation Orientation = TIWMenuOrientation::iwOHorizontal;
  int32_t TimeOut = 0;
  TIWMenuStyle MenuStyle;
  TIWMenuStyle MenuItemStyle;

  // The item tree shown; the link clears itself when that menu is freed.
  TMainMenu* AttachedMenu() const { return attachedMenu_.Get(); }
  void SetAttachedMenu(TMainMenu* menu) { attachedMenu_.Set(menu); }

 private:
  WeakLink<TMainMenu> attachedMenu_;
};

enum class TScrollBarStyle : uint8_t { ssRegular, ssFlat, ssHotTrack };

struct TControlScrollBar {
  int32_t ButtonSize = 0;
  int32_t Color = clNone;
  uint16_t Increment = 8;
  uint16_t Margin = 0;
  bool ParentColor = true;
  int32_t Position = 0;
  int32_t Range = 0;
  int32_t Size = 0;
  bool Smooth = false;
  TScrollBarStyle Style = TScrollBarStyle::ssRegular;
  int32_t ThumbSize = 0;
  bool Tracking = false;
  bool Visible = true;
};

// An area of the page with a background rectangle and scroll bars.
class TIWRegion : public TIWControl {
 public:
  // The region owns its rectangle, so the rectangle is never one of the
  // page's own objects.
  // The rectangle fills the region and carries its text.
  explicit TIWRegion(Component* owner) : TIWControl(owner), rectangle_(new TIWRectangle(this)) {
    rectangle_->Align = TAlign::alClient;
  }
  std::string ClassName() const override { return "TIWRegion"; }
  // Drawn behind the controls that lie in its area.
  void Render(RenderContext& ctx) const override;
  bool InAreaTabList() const override { return true; }

  int32_t Color = clNone;
  TControlScrollBar HorzScrollBar;
  TControlScrollBar VertScrollBar;

  TIWRectangle* Rectangle() const { return rectangle_; }

 private:
  TIWRectangle* rectangle_;  // owned as a component
};

enum class TIWGridBorderStyle : uint8_t {
  tfDefault, tfVoid, tfAbove, tfBelow, tvHorizSides, tfVertSides, tfLeft, tfRight
};
enum class TIWGridLines : uint8_t { tlAll, tlNone, tlRows, tlCols };

struct TIWGridBorderColors {
  int32_t Color = clNone;
  int32_t Dark = clNone;
  int32_t Light = clNone;
};

struct TIWGridCell {
  std::string Text;
};

class TIWGrid : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWGrid"; }
  void Render(RenderContext& ctx) const override;

  int32_t BGColor = clNone;
  TIWGridBorderColors BorderColors;
  int32_t BorderSize = 1;
  TIWGridBorderStyle BorderStyle = TIWGridBorderStyle::tfDefault;
  std::string Caption;
  int32_t CellPadding = 0;
  int32_t CellSpacing = 0;
  int32_t FrameBuffer = 40;
  TIWGridLines Lines = TIWGridLines::tlAll;
  std::string Summary;
  bool UseFrame = true;
  bool UseWidth = true;

  // A count below 0 is refused; shrinking drops the cells outside.
  int32_t ColumnCount() const { return columnCount_; }
  void SetColumnCount(int32_t count);
  int32_t RowCount() const { return rowCount_; }
  void SetRowCount(int32_t count);

  // A cell is made when first asked for, so a large grid costs nothing until
  // it is filled; outside the grid throws std::out_of_range.
  TIWGridCell& Cell(int32_t row, int32_t column);
  bool HasCell(int32_t row, int32_t column) const { return cells_.count({row, column}) != 0; }

 private:
  void DropCellsOutside();
  int32_t columnCount_ = 1;
  int32_t rowCount_ = 1;
  std::map<std::pair<int32_t, int32_t>, TIWGridCell> cells_;
};

struct TIWTreeViewImages {
  TIWFileReference ClosedFolderImage;
  TIWFileReference DocumentImage;
  TIWFileReference MinusImage;
  TIWFileReference OpenFolderImage;
  TIWFileReference PlusImage;
};

struct TIWTreeViewItem {
  std::string Caption;
};

class TIWTreeView : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWTreeView"; }
  void Render(RenderContext& ctx) const override;

  bool HorScrollBarVisible = true;
  bool VertScrollBarVisible = true;
  TIWTreeViewImages TreeViewImages;

  int32_t ItemCount() const { return static_cast<int32_t>(items_.size()); }
  // The item at index; throws std::out_of_range when there is none.
  TIWTreeViewItem& Item(int32_t index);
  const TIWTreeViewItem& Item(int32_t index) const;
  TIWTreeViewItem& AddItem(const std::string& caption);

 private:
  std::vector<std::unique_ptr<TIWTreeViewItem>> items_;
};

}  // namespace mardelle
