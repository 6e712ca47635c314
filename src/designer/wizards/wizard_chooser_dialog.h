#pragma once
// The "Wizard" dialog: which of the two wizards to run.
#include <QDialog>

class QRadioButton;

namespace mardelle {

class WizardChooserDialog : public QDialog {
 public:
  explicit WizardChooserDialog(QWidget* parent = nullptr);
  bool DataWizardChosen() const;
  bool LoginWizardChosen() const;

 private:
  QRadioButton* data_;
  QRadioButton* login_;
};

}  // namespace mardelle
