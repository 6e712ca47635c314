#pragma once
// The "Login Wizard" dialog: the table, its login fields and the page a
// login opens.
#include <QDialog>

#include "designer/wizards/login_wizard.h"
#include "designer/wizards/wizard_callbacks.h"

class QComboBox;

namespace mardelle {

class LoginWizardDialog : public QDialog {
 public:
  // pageNames: the designer's pages, each followed by CR LF.
  LoginWizardDialog(const std::vector<std::string>& tableNames, FieldLister fieldsOf, const std::string& pageNames,
                    WizardMessage message, QWidget* parent = nullptr);

  LoginWizardChoices Choices() const;
  // "Finish": ends the dialog when nothing needed is missing.
  void Finish();
  // Lists a field box's choices as it does when dropped down.
  void ListFields(QComboBox* box);

 private:
  QComboBox* FieldBox(const char* name);

  FieldLister fieldsOf_;
  WizardMessage message_;
  QComboBox* table_;
  QComboBox* loginName_;
  QComboBox* password_;
  QComboBox* loginId_;
  QComboBox* permission_;
  QComboBox* loginPage_;
};

}  // namespace mardelle
