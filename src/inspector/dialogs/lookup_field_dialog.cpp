#include "inspector/dialogs/lookup_field_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "inspector/dialogs/dialog_services.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

namespace {

void Fill(QComboBox* box, const std::vector<std::string>& names) {
  box->clear();
  for (const std::string& n : names) box->addItem(qt::ToQString(n));
  box->setCurrentIndex(-1);
  if (box->isEditable()) box->setEditText("");
}

}  // namespace

LookupFieldDialog::LookupFieldDialog(TMainWebForm* page, DataSet& dataSet, DialogServices& services, QWidget* parent)
    : QDialog(parent), editor_(page, dataSet), services_(services) {
  Build();
  Load();
}

LookupFieldDialog::LookupFieldDialog(TMainWebForm* page, Field& field, DialogServices& services, QWidget* parent)
    : QDialog(parent), editor_(page, field), services_(services) {
  Build();
  Load();
}

void LookupFieldDialog::Build() {
  setWindowTitle("Lookup Field");
  setFixedSize(378, 178);
  auto* group = new QGroupBox(this);
  auto* form = new QFormLayout(group);
  name_ = new QLineEdit(group);
  type_ = new QComboBox(group);
  keyFields_ = new QComboBox(group);
  keyFields_->setEditable(true);
  lookupDataSet_ = new QComboBox(group);
  lookupKeys_ = new QComboBox(group);
  lookupKeys_->setEditable(true);
  resultField_ = new QComboBox(group);
  form->addRow("Name:", name_);
  form->addRow("Type:", type_);
  form->addRow("Key Fields:", keyFields_);
  form->addRow("Lookup DataSet:", lookupDataSet_);
  form->addRow("Lookup Keys:", lookupKeys_);
  form->addRow("Result Field:", resultField_);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &LookupFieldDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void LookupFieldDialog::Load() {
  LookupFieldInput in = editor_.Initial();
  name_->setText(qt::ToQString(in.name));
  Fill(type_, LookupFieldEditor::TypeNames());
  Fill(keyFields_, editor_.KeyFieldChoices());
  Fill(lookupDataSet_, editor_.LookupDataSetChoices());
  if (!editor_.IsNew()) {
    type_->setCurrentIndex(type_->findText(qt::ToQString(in.typeName)));
    type_->setEnabled(false);
    type_->setStyleSheet("background-color: #C0C0C0");
    keyFields_->setEditText(qt::ToQString(in.keyFields));
    lookupDataSet_->setCurrentIndex(lookupDataSet_->findText(qt::ToQString(in.lookupDataSet)));
    LookupDataSetChosen();
    lookupKeys_->setEditText(qt::ToQString(in.lookupKeys));
    resultField_->setCurrentIndex(resultField_->findText(qt::ToQString(in.resultField)));
  }
  auto touched = [this] { modified_ = true; };
  connect(name_, &QLineEdit::textChanged, this, touched);
  connect(type_, &QComboBox::currentIndexChanged, this, touched);
  connect(keyFields_, &QComboBox::editTextChanged, this, touched);
  connect(lookupDataSet_, &QComboBox::activated, this, [this] {
    modified_ = true;
    LookupDataSetChosen();
  });
  connect(lookupKeys_, &QComboBox::editTextChanged, this, touched);
  connect(resultField_, &QComboBox::currentIndexChanged, this, touched);
  modified_ = false;
}

void LookupFieldDialog::LookupDataSetChosen() {
  auto names = editor_.LookupFieldChoices(qt::ToStdString(lookupDataSet_->currentText()));
  Fill(lookupKeys_, names);
  Fill(resultField_, names);
}

LookupFieldInput LookupFieldDialog::Input() const {
  return {qt::ToStdString(name_->text()),
          qt::ToStdString(type_->currentText()),
          qt::ToStdString(keyFields_->currentText()),
          qt::ToStdString(lookupDataSet_->currentText()),
          qt::ToStdString(lookupKeys_->currentText()),
          qt::ToStdString(resultField_->currentText())};
}

void LookupFieldDialog::Ok() {
  LookupFieldEditor::Outcome out = editor_.Ok(Input(), modified_);
  if (!out.error.empty()) {
    services_.ShowMessage(this, "Error", out.error, DialogServices::Icon::Error);
    using F = LookupFieldEditor::Focus;
    QWidget* focus = out.focus == F::Name ? static_cast<QWidget*>(name_)
                     : out.focus == F::Type ? type_
                     : out.focus == F::KeyFields ? keyFields_
                     : out.focus == F::LookupDataSet ? lookupDataSet_
                     : out.focus == F::LookupKeys ? lookupKeys_
                                                  : resultField_;
    focus->setFocus();
    return;
  }
  result_ = out.result;
  if (out.close) accept();
}

}  // namespace mardelle
