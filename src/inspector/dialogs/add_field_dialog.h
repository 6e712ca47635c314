#pragma once
// "Add Field": a multi-select list of names, used for fields and for columns.
#include <QDialog>
#include <string>

class QListWidget;

namespace mardelle {

class AddFieldDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AddFieldDialog(QWidget* parent = nullptr);
  // Shows the lines of list under the caption.
  void Load(const std::string& list, const std::string& caption);
  // The selected lines in list order, CR LF after each; "" unless OK was pressed.
  const std::string& Selected() const { return selected_; }
  QListWidget* List() const { return list_; }

 public slots:
  void Ok();

 private:
  QListWidget* list_;
  std::string selected_;
};

}  // namespace mardelle
