#include "inspector/property_editors.h"

#include <QFileDialog>

#include "inspector/memo_editor.h"
#include "inspector/web_color_dialog.h"
#include "inspector/web_font_dialog.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

namespace {

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::string FileDialogFilter(const std::string& filter) {
  if (filter.empty()) return {};
  const std::vector<std::string> parts = Split(filter, '|');
  std::string out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns;
    for (const std::string& p : Split(parts[i + 1], ';')) {
      if (p.empty()) continue;
      if (!patterns.empty()) patterns += ' ';
      patterns += p == "*.*" ? "*" : p;
    }
    if (!out.empty()) out += ";;";
    out += parts[i] + " (" + patterns + ")";
  }
  return out;
}

bool QtPropertyEditors::EditWebColor(int32_t& color) {
  TWebColorBoxForm form(parent_);
  return form.Execute(color);
}

bool QtPropertyEditors::EditWebFont(TIWFont* font) {
  if (!font) return false;
  TWebFontBoxForm form(parent_);
  return form.Execute(*font);
}

bool QtPropertyEditors::EditMemo(std::string& text) {
  TMemoForm form(parent_);
  return form.Execute(text);
}

std::optional<std::string> QtPropertyEditors::OpenFile(const std::string& fileName, const std::string& filter,
                                                       const std::string& folder) {
  QFileDialog dialog(parent_, QString(), qt::ToQString(folder), qt::ToQString(FileDialogFilter(filter)));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (!fileName.empty()) dialog.selectFile(qt::ToQString(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return qt::ToStdString(dialog.selectedFiles().first());
}

}  // namespace mardelle
