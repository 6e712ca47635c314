#pragma once
// "Lookup Field": creates a lookup field or edits one.
#include <QDialog>

#include "model/properties/editors/fields_editor.h"

class QComboBox;
class QLineEdit;

namespace mardelle {

class DialogServices;

class LookupFieldDialog : public QDialog {
  Q_OBJECT
 public:
  LookupFieldDialog(TMainWebForm* page, DataSet& dataSet, DialogServices& services, QWidget* parent = nullptr);
  LookupFieldDialog(TMainWebForm* page, Field& field, DialogServices& services, QWidget* parent = nullptr);

  bool Result() const { return result_; }
  QLineEdit* NameEdit() const { return name_; }
  QComboBox* TypeBox() const { return type_; }
  QComboBox* KeyFieldsBox() const { return keyFields_; }
  QComboBox* LookupDataSetBox() const { return lookupDataSet_; }
  QComboBox* LookupKeysBox() const { return lookupKeys_; }
  QComboBox* ResultFieldBox() const { return resultField_; }

 public slots:
  void Ok();
  void LookupDataSetChosen();

 private:
  void Build();
  void Load();
  LookupFieldInput Input() const;

  LookupFieldEditor editor_;
  DialogServices& services_;
  QLineEdit* name_;
  QComboBox *type_, *keyFields_, *lookupDataSet_, *lookupKeys_, *resultField_;
  bool result_ = false;
  bool modified_ = false;
};

}  // namespace mardelle
