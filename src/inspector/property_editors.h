#pragma once
// The dialogs behind the edit buttons of colour, font, memo and file rows.
// The window asks through this interface, so tests answer from a script.
#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace mardelle {

class TIWFont;

class PropertyEditors {
 public:
  virtual ~PropertyEditors() = default;
  // Each answers true on OK with a change, and leaves the value as it was otherwise.
  virtual bool EditWebColor(int32_t& color) = 0;
  virtual bool EditWebFont(TIWFont* font) = 0;
  virtual bool EditMemo(std::string& text) = 0;
  // The path of the file chosen, none when cancelled. filter is in the rows'
  // form: caption|patterns pairs, patterns separated by ";".
  virtual std::optional<std::string> OpenFile(const std::string& fileName, const std::string& filter,
                                              const std::string& folder) = 0;
};

// The real dialogs, opened over the given window.
class QtPropertyEditors : public PropertyEditors {
 public:
  explicit QtPropertyEditors(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  bool EditWebColor(int32_t& color) override;
  bool EditWebFont(TIWFont* font) override;
  bool EditMemo(std::string& text) override;
  std::optional<std::string> OpenFile(const std::string& fileName, const std::string& filter,
                                      const std::string& folder) override;

 private:
  QWidget* parent_;
};

// A rows' filter as the file dialog takes it: "Images(*.gif)|*.gif;*.jpg"
// gives "Images(*.gif) (*.gif *.jpg)"; "*.*" matches every file.
std::string FileDialogFilter(const std::string& filter);

}  // namespace mardelle
