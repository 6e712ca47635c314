#include "designer/wizards/wizard_chooser_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mardelle {

WizardChooserDialog::WizardChooserDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Wizard");
  auto* group = new QGroupBox("Select Wizard");
  data_ = new QRadioButton("Data Wizard");
  login_ = new QRadioButton("Login Wizard");
  data_->setChecked(true);
  auto* inner = new QVBoxLayout(group);
  inner->addWidget(data_);
  inner->addWidget(login_);
  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
}

bool WizardChooserDialog::DataWizardChosen() const { return data_->isChecked(); }
bool WizardChooserDialog::LoginWizardChosen() const { return login_->isChecked(); }

}  // namespace mardelle
