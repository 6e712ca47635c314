#pragma once
// "Server Settings": the settings file's text in a memo.
#include <QDialog>
#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace mardelle {

class ServerSettingsEdit;

class ServerSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // defaults gives the default settings text for the "Defalut" button.
  ServerSettingsDialog(ServerSettingsEdit& edit, std::function<std::string()> defaults, QWidget* parent = nullptr);

  // Loads the file (throws when it cannot be read), shows the dialog modally
  // and answers whether the file was saved.
  bool Execute();

  // Loads the file into the memo without showing anything.
  void LoadText();
  std::string Text() const;
  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* DefaultButton() const { return defaults_; }

 private:
  ServerSettingsEdit& edit_;
  std::function<std::string()> defaultText_;
  QPlainTextEdit* memo_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* defaults_;
};

}  // namespace mardelle
