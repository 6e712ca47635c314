#pragma once
// The grid column editors without a window: the list of a grid's columns
// with its commands, and one column's settings as the column dialog edits them.
#include <cstdint>
#include <string>
#include <vector>

#include "web/font.h"

namespace mardelle {

class DataSet;
class TIWDBGridColumn;
class TMainWebForm;
class WebDBGrid;

struct ColumnItem {
  std::string title, dataField, linkField, width;
};

// A width as the spin box shows it: a whole number from 0 to 20000; any
// other text reads as 0.
int32_t ColumnWidthValue(const std::string& width);

class GridColumnsEditor {
 public:
  explicit GridColumnsEditor(WebDBGrid& grid) : grid_(grid) {}

  WebDBGrid& Grid() const { return grid_; }
  std::vector<ColumnItem> Items() const;
  std::string StatusText() const;
  bool Changed() const { return changed_; }
  void NoteChanged() { changed_ = true; }

  // The data set that owns the grid's data source, or none.
  DataSet* GridDataSet() const;
  // "Select and Add": the fields the data set holds now, CR LF after each;
  // false when the grid has no data set.
  bool SelectOffer(std::string& offer) const;
  // Appends a column per chosen line, left-aligned with a silver title.
  void AddColumns(const std::string& chosen);
  void DeleteColumns(std::vector<int> indices);
  // Each returns the column's new index, or -1 when nothing moved.
  int MoveUp(int index);
  int MoveDown(int index);
  int Drop(int from, int onto);

 private:
  WebDBGrid& grid_;
  bool changed_ = false;
};

// One column's settings in the column dialog.
struct ColumnSettings {
  std::string title;
  int32_t titleColor = 0xC0C0C0;
  TIWFont titleFont;
  std::string dataField, linkField;
  int32_t color = 0x1FFFFFFF;
  TIWFont font;
  std::string alignment = "Center";  // "Center", "Left", "Right" or "" for none
  int32_t width = 0;
  // The width spin box was changed: only then is Width written.
  bool widthTouched = false;
};

class GridColumnEditor {
 public:
  // A new column of the grid, or the given one.
  explicit GridColumnEditor(WebDBGrid& grid, TIWDBGridColumn* column = nullptr) : grid_(grid), column_(column) {}

  bool IsNew() const { return column_ == nullptr; }
  ColumnSettings Initial() const;
  // The field names of the grid's data set for both field lists.
  std::vector<std::string> FieldChoices(const TMainWebForm* page) const;
  // OK: a new column is appended; an existing one changes only when
  // something was modified. Returns the dialog's answer.
  bool Ok(const ColumnSettings& settings, bool modified);

 private:
  WebDBGrid& grid_;
  TIWDBGridColumn* column_;
};

}  // namespace mardelle
