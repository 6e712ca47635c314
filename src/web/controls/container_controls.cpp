#include "web/controls/container_controls.h"

#include <stdexcept>

namespace mardelle {

TMenuItem* TMenuItemList::Items(int index) const { return static_cast<TMenuItem*>(Components(index)); }

TMenuItem* TMenuItemList::Add() { return new TMenuItem(this); }

void TIWGrid::SetColumnCount(int32_t count) {
  if (count < 0) throw std::invalid_argument("A grid cannot have " + std::to_string(count) + " columns.");
  columnCount_ = count;
  DropCellsOutside();
}

void TIWGrid::SetRowCount(int32_t count) {
  if (count < 0) throw std::invalid_argument("A grid cannot have " + std::to_string(count) + " rows.");
  rowCount_ = count;
  DropCellsOutside();
}

void TIWGrid::DropCellsOutside() {
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (it->first.first >= rowCount_ || it->first.second >= columnCount_)
      it = cells_.erase(it);
    else
      ++it;
  }
}

TIWGridCell& TIWGrid::Cell(int32_t row, int32_t column) {
  if (row < 0 || row >= rowCount_ || column < 0 || column >= columnCount_)
    throw std::out_of_range("No grid cell at row " + std::to_string(row) + ", column " + std::to_string(column) + ".");
  return cells_[{row, column}];
}

TIWTreeViewItem& TIWTreeView::Item(int32_t index) {
  if (index < 0 || index >= ItemCount())
    throw std::out_of_range("The tree view has no item " + std::to_string(index) + ".");
  return *items_[static_cast<size_t>(index)];
}

const TIWTreeViewItem& TIWTreeView::Item(int32_t index) const {
  return const_cast<TIWTreeView*>(this)->Item(index);
}

TIWTreeViewItem& TIWTreeView::AddItem(const std::string& caption) {
  items_.push_back(std::make_unique<TIWTreeViewItem>(TIWTreeViewItem{caption}));
  return *items_.back();
}

}  // namespace mardelle
