#include "inspector/dialogs/drop_list.h"

#include <QDropEvent>
#include <QHeaderView>

namespace mardelle {

DropList::DropList(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  header()->setSectionsClickable(false);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::InternalMove);
}

std::vector<int> DropList::SelectedRows() const {
  std::vector<int> rows;
  for (QTreeWidgetItem* item : selectedItems()) rows.push_back(indexOfTopLevelItem(item));
  return rows;
}

int DropList::FirstSelected() const {
  int first = -1;
  for (int row : SelectedRows())
    if (first < 0 || row < first) first = row;
  return first;
}

void DropList::SelectRow(int row) {
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    setCurrentItem(item);
    item->setSelected(true);
  }
}

// Only a single row dragged within this list is taken.
void DropList::dragEnterEvent(QDragEnterEvent* e) {
  if (e->source() == this && selectedItems().size() == 1) e->acceptProposedAction();
  else e->ignore();
}

void DropList::dragMoveEvent(QDragMoveEvent* e) {
  if (e->source() == this && selectedItems().size() == 1) e->acceptProposedAction();
  else e->ignore();
}

// The list itself never moves the item: the editor moves the row and the
// dialog fills the list again.
void DropList::dropEvent(QDropEvent* e) {
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
  QTreeWidgetItem* target = itemAt(e->position().toPoint());
  if (selectedItems().size() != 1 || !target) return;
  int from = indexOfTopLevelItem(selectedItems().first()), onto = indexOfTopLevelItem(target);
  if (from != onto) emit Dropped(from, onto);
}

}  // namespace mardelle
