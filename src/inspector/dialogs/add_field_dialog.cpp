#include "inspector/dialogs/add_field_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include "core/text_lines.h"
#include "inspector/dialogs/dialog_layout.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

AddFieldDialog::AddFieldDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Add Field");
  setFixedSize(314, 195);
  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QPushButton* ok = PlaceBesideOkCancel(*this, list_, "Ok");
  connect(ok, &QPushButton::clicked, this, &AddFieldDialog::Ok);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    if (list_->currentItem()) Ok();
  });
}

void AddFieldDialog::Load(const std::string& list, const std::string& caption) {
  setWindowTitle(qt::ToQString(caption));
  selected_.clear();
  list_->clear();
  for (const std::string& line : SplitLines(list)) list_->addItem(qt::ToQString(line));
}

void AddFieldDialog::Ok() {
  selected_.clear();
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) selected_ += qt::ToStdString(list_->item(i)->text()) + "\r\n";
  accept();
}

}  // namespace mardelle
