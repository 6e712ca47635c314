#pragma once
// "Fields": the persistent-field editor of a table or query.
#include <QDialog>
#include <QTreeWidget>

#include "model/properties/editors/fields_editor.h"

class QAction;
class QLabel;

namespace mardelle {

class DialogServices;
class TMainWebForm;

// A list whose items are moved by dropping one onto another.
class DropList : public QTreeWidget {
  Q_OBJECT
 public:
  using QTreeWidget::QTreeWidget;

 signals:
  void Dropped(int from, int onto);

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
};

class FieldsDialog : public QDialog {
  Q_OBJECT
 public:
  FieldsDialog(TMainWebForm* page, DataSet& dataSet, DialogServices& services, QWidget* parent = nullptr);

  bool Changed() const { return editor_.Changed(); }
  DropList* List() const { return list_; }
  QLabel* Status() const { return status_; }
  QAction* Action(const QString& hint) const;

 public slots:
  void AddField();
  void DeleteField();
  void NewLookupField();
  void EditLookupField();
  void MoveUp();
  void MoveDown();
  void DataPreview();
  void Drop(int from, int onto);

 private:
  void Fill();
  void SelectRow(int row);
  int CurrentRow() const;
  // Runs a command; a failure shows the data layer's message.
  template <class F>
  void Guard(F f);

  TMainWebForm* page_;
  FieldsEditor editor_;
  DialogServices& services_;
  DropList* list_;
  QLabel* status_;
};

}  // namespace mardelle
