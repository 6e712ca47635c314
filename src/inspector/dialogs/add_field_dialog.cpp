#include "inspector/dialogs/add_field_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text_lines.h"

namespace mardelle {

AddFieldDialog::AddFieldDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Add Field");
  setFixedSize(314, 195);
  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* ok = new QPushButton("Ok", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &AddFieldDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    if (list_->currentItem()) Ok();
  });
}

void AddFieldDialog::Load(const std::string& list, const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
  selected_.clear();
  list_->clear();
  for (const std::string& line : SplitLines(list)) list_->addItem(QString::fromUtf8(line.c_str()));
}

void AddFieldDialog::Ok() {
  selected_.clear();
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) selected_ += list_->item(i)->text().toUtf8().toStdString() + "\r\n";
  accept();
}

}  // namespace mardelle
