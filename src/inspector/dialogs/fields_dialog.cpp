#include "inspector/dialogs/fields_dialog.h"

#include <QLabel>
#include <QToolBar>

#include "data/dataset.h"
#include "inspector/dialogs/data_preview_dialog.h"
#include "inspector/dialogs/dialog_layout.h"
#include "inspector/dialogs/dialog_services.h"
#include "inspector/dialogs/lookup_field_dialog.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

FieldsDialog::FieldsDialog(TMainWebForm* page, DataSet& dataSet, DialogServices& services, QWidget* parent)
    : QDialog(parent), page_(page), editor_(dataSet), services_(services) {
  setWindowTitle("Fields");
  resize(431, 325);
  // Icons with hints: eight captions would not fit the dialog's width.
  auto* bar = new QToolBar(this);
  auto add = [&](const char* hint, QStyle::StandardPixmap icon, void (FieldsDialog::*slot)()) {
    connect(AddToolAction(*bar, hint, icon), &QAction::triggered, this, slot);
  };
  add("Add Field", QStyle::SP_FileDialogNewFolder, &FieldsDialog::AddField);
  add("Delete Field", QStyle::SP_TrashIcon, &FieldsDialog::DeleteField);
  bar->addSeparator();
  add("Create New Lookup Field", QStyle::SP_FileLinkIcon, &FieldsDialog::NewLookupField);
  add("Edit Lookup Field", QStyle::SP_FileDialogDetailedView, &FieldsDialog::EditLookupField);
  bar->addSeparator();
  add("Move Up", QStyle::SP_ArrowUp, &FieldsDialog::MoveUp);
  add("Move Down", QStyle::SP_ArrowDown, &FieldsDialog::MoveDown);
  bar->addSeparator();
  add("Data Preview", QStyle::SP_FileDialogContentsView, &FieldsDialog::DataPreview);
  bar->addSeparator();
  connect(AddToolAction(*bar, "Close", QStyle::SP_DialogCloseButton), &QAction::triggered, this, &QDialog::accept);

  list_ = new DropList(this);
  list_->setHeaderLabels({"Field Name", "Data Type", "Field Type"});
  list_->setColumnWidth(0, 200);
  list_->setColumnWidth(1, 100);
  list_->setColumnWidth(2, 100);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &FieldsDialog::EditLookupField);
  connect(list_, &DropList::Dropped, this, &FieldsDialog::Drop);
  status_ = PlaceListEditor(*this, bar, list_);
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
    auto* item = new QTreeWidgetItem(list_, {qt::ToQString(f.name), qt::ToQString(f.dataType),
                                             qt::ToQString(f.kind)});
    item->setIcon(0, f.isData ? dataIcon : otherIcon);
  }
  std::string status = editor_.StatusText();
  if (!status.empty()) status_->setText(qt::ToQString(status));
}

void FieldsDialog::ShowMoved(int row) {
  if (row < 0) return;
  Fill();
  list_->SelectRow(row);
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
  std::vector<int> rows = list_->SelectedRows();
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
  int row = list_->FirstSelected();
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

void FieldsDialog::MoveUp() { ShowMoved(editor_.MoveUp(list_->FirstSelected())); }
void FieldsDialog::MoveDown() { ShowMoved(editor_.MoveDown(list_->FirstSelected())); }
void FieldsDialog::Drop(int from, int onto) { ShowMoved(editor_.Drop(from, onto)); }

void FieldsDialog::DataPreview() {
  Guard([&] { ShowDataPreview(editor_.Data(), services_, this); });
}

}  // namespace mardelle
