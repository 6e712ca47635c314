#pragma once
// "SQL and Parameters" and "Edit SQL Parameter".
#include <QDialog>

#include "model/properties/editors/sql_params_editor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace mardelle {

class DialogServices;

class SqlParamDialog : public QDialog {
  Q_OBJECT
 public:
  SqlParamDialog(Parameter& parameter, QWidget* parent = nullptr);
  bool Result() const { return result_; }
  QLabel* NamePanel() const { return name_; }
  QComboBox* TypeBox() const { return type_; }
  QLineEdit* TestValue() const { return value_; }

 public slots:
  void Ok();

 private:
  SqlParamEditor editor_;
  QLabel* name_;
  QComboBox* type_;
  QLineEdit* value_;
  bool result_ = false;
};

class SqlParamsDialog : public QDialog {
  Q_OBJECT
 public:
  SqlParamsDialog(WebQuery& query, DialogServices& services, QWidget* parent = nullptr);
  bool Changed() const { return editor_.Changed(); }
  QPlainTextEdit* Memo() const { return memo_; }
  QTreeWidget* List() const { return list_; }

 public slots:
  void EditParameter();
  void DataPreview();

 private:
  void Fill();

  SqlParamsEditor editor_;
  DialogServices& services_;
  QPlainTextEdit* memo_;
  QTreeWidget* list_;
};

}  // namespace mardelle
