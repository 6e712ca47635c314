#pragma once
// The "Data Wizard" dialog: a table, its fields and editors, the grid, and
// the command buttons, on three pages shown one at a time.
#include <QDialog>
#include <QStringList>

#include "designer/wizards/data_wizard.h"
#include "designer/wizards/wizard_callbacks.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace mardelle {

class DataWizardDialog : public QDialog {
 public:
  DataWizardDialog(const std::vector<std::string>& tableNames, EditableFieldLister fieldsOf, WizardMessage message,
                   QWidget* parent = nullptr);

  // What the user chose, for the generation.
  DataWizardChoices Choices() const;
  int PageIndex() const;

  // The buttons, as a click on them.
  void Back();
  void Next();

 private:
  QWidget* TablePage();
  QWidget* FieldsPage();
  QWidget* ButtonsPage();
  // The lists that follow "Select Fields" (and the grid list) filled anew.
  void RefillDependents();
  void RefillHotTrack();
  void UpdateEnabled();
  void ShowPage(int index);

  EditableFieldLister fieldsOf_;
  WizardMessage message_;
  QString listedTable_;
  QStringList editableNames_;  // the listed fields that have an editor
  bool listed_ = false;

  QStackedWidget* pages_;
  QLabel* title_;
  QLabel* text_;
  QPushButton* back_;
  QPushButton* next_;
  QComboBox* table_;
  QRadioButton* asTable_;
  QRadioButton* asQuery_;
  QListWidget* fields_;
  QCheckBox* editable_;
  QListWidget* editableFields_;
  QCheckBox* showGrid_;
  QListWidget* gridFields_;
  QCheckBox* hotTrack_;
  QComboBox* hotTrackColumn_;
  QComboBox* linkField_;
  QCheckBox* buttons_[kWizardButtonCount];
};

}  // namespace mardelle
