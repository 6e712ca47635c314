#include "designer/wizards/login_wizard_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/text_lines.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

namespace {

// A combo box that asks for its items each time it drops down.
class RefillingComboBox : public QComboBox {
 public:
  std::function<void()> beforePopup;
  void showPopup() override {
    if (beforePopup) beforePopup();
    QComboBox::showPopup();
  }
};

}  // namespace

LoginWizardDialog::LoginWizardDialog(const std::vector<std::string>& tableNames, FieldLister fieldsOf,
                                     const std::string& pageNames, WizardMessage message, QWidget* parent)
    : QDialog(parent), fieldsOf_(std::move(fieldsOf)), message_(std::move(message)) {
  setWindowTitle("Login Wizard");
  table_ = new QComboBox;
  table_->setObjectName("tableName");
  table_->setEditable(true);
  for (const std::string& name : tableNames) table_->addItem(qt::ToQString(name));
  table_->setCurrentIndex(-1);
  table_->setEditText(QString());
  loginName_ = FieldBox("loginNameField");
  password_ = FieldBox("passwordField");
  loginId_ = FieldBox("loginIdField");
  permission_ = FieldBox("permissionField");
  loginPage_ = new QComboBox;
  loginPage_->setObjectName("loginPage");
  loginPage_->setEditable(true);
  for (const std::string& name : SplitLines(pageNames)) loginPage_->addItem(qt::ToQString(name));
  loginPage_->setCurrentIndex(-1);
  loginPage_->setEditText(QString());

  // Another table: the field boxes start empty again.
  connect(table_, &QComboBox::editTextChanged, this, [this] {
    for (QComboBox* box : {loginName_, password_, loginId_, permission_}) {
      box->clear();
      box->setEditText(QString());
    }
  });

  // Room for long table and field names.
  for (QComboBox* box : {table_, loginName_, password_, loginId_, permission_, loginPage_}) box->setMinimumWidth(220);
  auto* form = new QFormLayout;
  form->addRow("Table Name:", table_);
  form->addRow("Login Name Field:", loginName_);
  form->addRow("Password Field:", password_);
  form->addRow("Login ID Field:", loginId_);
  form->addRow("Permission Field:", permission_);
  form->addRow("Login Page:", loginPage_);
  auto* finish = new QPushButton("Finish");
  auto* cancel = new QPushButton("Cancel");
  finish->setDefault(true);
  cancel->setAutoDefault(false);
  connect(finish, &QPushButton::clicked, this, &LoginWizardDialog::Finish);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(finish);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  table_->setFocus();
}

QComboBox* LoginWizardDialog::FieldBox(const char* name) {
  auto* box = new RefillingComboBox;
  box->setObjectName(name);
  box->setEditable(true);
  box->beforePopup = [this, box] { ListFields(box); };
  return box;
}

void LoginWizardDialog::ListFields(QComboBox* box) {
  std::string table = qt::ToStdString(table_->currentText());
  if (Trim(table).empty()) return;
  std::vector<std::string> names;
  try {
    names = fieldsOf_(table);
  } catch (const std::exception& e) {
    message_(e.what(), "Error");
    return;
  }
  QString typed = box->currentText();
  QSignalBlocker block(box);
  box->clear();
  for (const std::string& n : names) box->addItem(qt::ToQString(n));
  int at = box->findText(typed);
  box->setCurrentIndex(at);
  if (at < 0) box->setEditText(typed);
}

LoginWizardChoices LoginWizardDialog::Choices() const {
  return {qt::ToStdString(table_->currentText()),  qt::ToStdString(loginName_->currentText()),  qt::ToStdString(password_->currentText()),
          qt::ToStdString(loginId_->currentText()), qt::ToStdString(permission_->currentText()), qt::ToStdString(loginPage_->currentText())};
}

void LoginWizardDialog::Finish() {
  std::string missing = CheckLoginChoices(Choices());
  if (!missing.empty()) {
    message_(missing, "Information");
    return;
  }
  accept();
}

}  // namespace mardelle
