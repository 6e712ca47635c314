#pragma once
// The multi-line text editor of memo rows.
#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace mardelle {

class TMemoForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMemoForm(QWidget* parent = nullptr);

  // Shows the text's lines, asks, and answers true when OK gives a text
  // other than the one given; then text holds it, CR LF after every line.
  bool Execute(std::string& text);

  // The steps of Execute around the modal run.
  void Load(const std::string& text);
  bool Answer(std::string& text) const;

  QPlainTextEdit* Memo1;
  QPushButton* Button1;  // OK
  QPushButton* Button2;  // Cancel

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool FResult = false;
};

}  // namespace mardelle
