#pragma once
// What the database objects' dialogs ask of the platform: message boxes,
// running a dialog modally, the shared name-picking dialog, the web font
// editor and the data link file dialog. Tests replace them with a script.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace mardelle {

class AddFieldDialog;
class TIWFont;

class DialogServices {
 public:
  enum class Icon { Error, Information };
  virtual ~DialogServices() = default;
  virtual void ShowMessage(QWidget* parent, const std::string& caption, const std::string& text, Icon icon) = 0;
  // Shows the dialog modally; returns its result code.
  virtual int RunModal(QDialog& dialog) = 0;
  // The shared "Add Field" dialog: the chosen lines, CR LF after each; "" when cancelled.
  virtual std::string ChooseLines(QWidget* parent, const std::string& list, const std::string& caption) = 0;
  // Changes the font in place; true on OK with a change.
  virtual bool EditWebFont(QWidget* parent, TIWFont& font) = 0;
  // A data link file chosen in folder, none when cancelled.
  virtual std::optional<std::string> ChooseDataLinkFile(QWidget* parent, const std::string& folder) = 0;
};

// The real ones. The web font editor is the inspector's; until it is handed
// over, a font panel click changes nothing.
class QtDialogServices : public DialogServices {
 public:
  QtDialogServices();
  ~QtDialogServices() override;
  void ShowMessage(QWidget* parent, const std::string& caption, const std::string& text, Icon icon) override;
  int RunModal(QDialog& dialog) override;
  std::string ChooseLines(QWidget* parent, const std::string& list, const std::string& caption) override;
  bool EditWebFont(QWidget* parent, TIWFont& font) override;
  std::optional<std::string> ChooseDataLinkFile(QWidget* parent, const std::string& folder) override;

  void SetFontEditor(std::function<bool(QWidget*, TIWFont&)> editor) { fontEditor_ = std::move(editor); }

 private:
  std::function<bool(QWidget*, TIWFont&)> fontEditor_;
  std::unique_ptr<AddFieldDialog> addField_;  // one for every caller, made on first use
};

}  // namespace mardelle
