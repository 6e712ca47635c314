#pragma once
// The server settings dialog's rules: the file is saved only after OK and a
// change of the text; loading the text is no change.
#include <string>

namespace mardelle {

class ServerSettingsEdit {
 public:
  explicit ServerSettingsEdit(std::string path) : path_(std::move(path)) {}

  // The file's text, clearing both flags; throws std::runtime_error when the
  // file cannot be read.
  std::string Load();
  void OkPressed() { ok_ = true; }
  void TextChanged() { changed_ = true; }
  // Saves text (its lines ending in CR LF) when OK was pressed and the text
  // changed; answers whether it saved. Throws when the file cannot be written.
  bool Finish(const std::string& text);

 private:
  std::string path_;
  bool ok_ = false;
  bool changed_ = false;
};

}  // namespace mardelle
