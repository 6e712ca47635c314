#include "inspector/dialogs/fields_dialog.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/dataset.h"
#include "inspector/dialogs/data_preview_dialog.h"
#include "inspector/dialogs/dialog_services.h"
#include "inspector/dialogs/lookup_field_dialog.h"

namespace mardelle {

void DropList::dragEnterEvent(QDragEnterEvent* e) {
  if (e->source() == this && selectedItems().size() == 1) e->acceptProposedAction();
  else e->ignore();
}

void DropList::dragMoveEvent(QDragMoveEvent* e) {
  if (e->source() == this && selectedItems().size() == 1) e->acceptProposedAction();
  else e->ignore();
}

void DropList::dropEvent(QDropEvent* e) {
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
  QTreeWidgetItem* target = itemAt(e->position().toPoint());
  if (selectedItems().size() != 1 || !target) return;
  int from = indexOfTopLevelItem(selectedItems().first()), onto = indexOfTopLevelItem(target);
  if (from != onto) emit Dropped(from, onto);
}

FieldsDialog::FieldsDialog(TMainWebForm* page, DataSet& dataSet, DialogServices& services, QWidget* parent)
    : QDialog(parent), page_(page), editor_(dataSet), services_(services) {
  setWindowTitle("Fields");
  resize(431, 325);
  auto* bar = new QToolBar(this);
  auto add = [&](const char* hint, void (FieldsDialog::*slot)()) {
    QAction* a = bar->addAction(hint);
    a->setToolTip(hint);
    a->setObjectName(hint);
    connect(a, &QAction::triggered, this, slot);
  };
  add("Add Field", &FieldsDialog::AddField);
  add("Delete Field", &FieldsDialog::DeleteField);
  bar->addSeparator();
  add("Create New Lookup Field", &FieldsDialog::NewLookupField);
  add("Edit Lookup Field", &FieldsDialog::EditLookupField);
  bar->addSeparator();
  add("Move Up", &FieldsDialog::MoveUp);
  add("Move Down", &FieldsDialog::MoveDown);
  bar->addSeparator();
  add("Data Preview", &FieldsDialog::DataPreview);
  bar->addSeparator();
  QAction* close = bar->addAction("Close");
  close->setToolTip("Close");
  close->setObjectName("Close");
  connect(close, &QAction::triggered, this, &QDialog::accept);

  list_ = new DropList(this);
  list_->setHeaderLabels({"Field Name", "Data Type", "Field Type"});
  list_->setColumnWidth(0, 200);
  list_->setColumnWidth(1, 100);
  list_->setColumnWidth(2, 100);
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->header()->setSectionsClickable(false);
  list_->setDragEnabled(true);
  list_->setAcceptDrops(true);
  list_->setDragDropMode(QAbstractItemView::InternalMove);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &FieldsDialog::EditLookupField);
  connect(list_, &DropList::Dropped, this, &FieldsDialog::Drop);

  auto* statusBar = new QStatusBar(this);
  status_ = new QLabel(this);
  status_->setMinimumWidth(200);
  statusBar->addWidget(status_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(list_);
  layout->addWidget(statusBar);
  Fill();
}

QAction* FieldsDialog::Action(const QString& hint) const { return findChild<QAction*>(hint); }

template <class F>
void FieldsDialog::Guard(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    services_.ShowMessage(this, "Error", e.what(), DialogServices::Icon::Error);
  }
}

void FieldsDialog::Fill() {
  list_->clear();
  auto items = editor_.Items();
  const QIcon dataIcon = style()->standardIcon(QStyle::SP_FileIcon);
  const QIcon otherIcon = style()->standardIcon(QStyle::SP_FileLinkIcon);
  for (const FieldItem& f : items) {
    auto* item = new QTreeWidgetItem(list_, {QString::fromUtf8(f.name.c_str()), QString::fromStdString(f.dataType),
                                             QString::fromStdString(f.kind)});
    item->setIcon(0, f.isData ? dataIcon : otherIcon);
  }
  std::string status = editor_.StatusText();
  if (!status.empty()) status_->setText(QString::fromStdString(status));
}

int FieldsDialog::CurrentRow() const {
  auto selected = list_->selectedItems();
  if (selected.isEmpty()) return -1;
  int row = list_->topLevelItemCount();
  for (QTreeWidgetItem* item : selected) row = std::min(row, list_->indexOfTopLevelItem(item));
  return row;
}

void FieldsDialog::SelectRow(int row) {
  if (QTreeWidgetItem* item = list_->topLevelItem(row)) {
    list_->setCurrentItem(item);
    item->setSelected(true);
  }
}

void FieldsDialog::AddField() {
  Guard([&] {
    std::string offer = editor_.OfferList();
    std::string chosen = services_.ChooseLines(this, offer, "Add Fields");
    if (chosen.empty()) return;
    editor_.AddFields(chosen);
    Fill();
  });
}

void FieldsDialog::DeleteField() {
  std::vector<int> rows;
  for (QTreeWidgetItem* item : list_->selectedItems()) rows.push_back(list_->indexOfTopLevelItem(item));
  if (rows.empty()) return;
  Guard([&] { editor_.DeleteFields(rows); });
  Fill();
}

void FieldsDialog::NewLookupField() {
  Guard([&] {
    LookupFieldDialog dialog(page_, editor_.Data(), services_, this);
    if (services_.RunModal(dialog) == QDialog::Accepted && dialog.Result()) {
      editor_.NoteChanged();
      Fill();
    }
  });
}

void FieldsDialog::EditLookupField() {
  int row = CurrentRow();
  if (row < 0 || row >= editor_.Data().Fields().Count()) return;
  Field* field = editor_.Data().Fields().Items(row);
  if (field->FieldKind() != FieldKind::Lookup) return;
  Guard([&] {
    LookupFieldDialog dialog(page_, *field, services_, this);
    if (services_.RunModal(dialog) == QDialog::Accepted && dialog.Result()) {
      editor_.NoteChanged();
      Fill();
    }
  });
}

void FieldsDialog::MoveUp() {
  int moved = editor_.MoveUp(CurrentRow());
  if (moved < 0) return;
  Fill();
  SelectRow(moved);
}

void FieldsDialog::MoveDown() {
  int moved = editor_.MoveDown(CurrentRow());
  if (moved < 0) return;
  Fill();
  SelectRow(moved);
}

void FieldsDialog::Drop(int from, int onto) {
  int moved = editor_.Drop(from, onto);
  if (moved < 0) return;
  Fill();
  SelectRow(moved);
}

void FieldsDialog::DataPreview() {
  Guard([&] { ShowDataPreview(editor_.Data(), services_, this); });
}

}  // namespace mardelle
