#include "web/controls/db_grid_controls.h"

namespace mardelle {

TIWDBGridColumn& TIWDBGridColumns::Add() {
  columns_.push_back(std::make_unique<TIWDBGridColumn>(grid_));
  return *columns_.back();
}

void TIWDBGrid::ColumnClick(int index, const std::string& value) {
  if (index < 0 || index >= Columns.Count()) return;
  TIWDBGridColumn& column = Columns[index];
  if (!column.OnClick) return;
  // Cleared also when the handler throws; the framework reports the exception.
  struct Clicked {
    TIWDBGridColumn*& slot;
    ~Clicked() { slot = nullptr; }
  } clicked{clicked_};
  clicked_ = &column;
  column.OnClick(*this, value);
}

}  // namespace mardelle
