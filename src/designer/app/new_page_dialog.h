#pragma once
// "New Page": asks for a page name, for New and for Rename alike.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace mardelle {

class NewPageDialog : public QDialog {
  Q_OBJECT
 public:
  explicit NewPageDialog(QWidget* parent = nullptr);
  // Shows the dialog with initial in the box; the name as typed (blanks
  // kept) on OK, initial when cancelled.
  std::string Execute(const std::string& initial);

  QLineEdit* Edit() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  const std::string& Result() const { return result_; }

 private:
  void OkClicked();
  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
  std::string result_;
};

}  // namespace mardelle
