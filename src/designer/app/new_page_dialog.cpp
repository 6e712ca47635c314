#include "designer/app/new_page_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt_shared/qt_strings.h"

namespace mardelle {

NewPageDialog::NewPageDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("New Page");
  setModal(true);
  auto* label = new QLabel("Page Name:", this);
  edit_ = new QLineEdit(this);
  ok_ = new QPushButton("OK", this);
  cancel_ = new QPushButton("Canel", this);
  ok_->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(edit_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(ok_, &QPushButton::clicked, this, &NewPageDialog::OkClicked);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void NewPageDialog::OkClicked() {
  QString text = edit_->text();
  // Only blanks: the dialog stays open.
  if (text.trimmed().isEmpty()) return;
  result_ = qt::ToStdString(text);
  accept();
}

std::string NewPageDialog::Execute(const std::string& initial) {
  result_ = initial;
  edit_->setText(qt::ToQString(initial));
  edit_->selectAll();
  exec();
  return result_;
}

}  // namespace mardelle
