#pragma once
// "Fields": the persistent-field editor of a table or query.
#include <QDialog>

#include "inspector/dialogs/drop_list.h"
#include "model/properties/editors/fields_editor.h"

class QAction;
class QLabel;

namespace mardelle {

class DialogServices;
class TMainWebForm;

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
  // After a move: the list again, with the moved row selected.
  void ShowMoved(int row);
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
