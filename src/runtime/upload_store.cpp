#include "runtime/upload_store.h"

#include <filesystem>

#include "core/atomic_file.h"
#include "core/component.h"
#include "core/paths.h"
#include "model/main_web_form.h"
#include "model/objects/text_input_objects.h"

namespace mardelle {

std::string UploadBaseName(const std::string& browserName) {
  size_t cut = browserName.find_last_of("/\\");
  std::string base = cut == std::string::npos ? browserName : browserName.substr(cut + 1);
  return IsPlainFileName(base) ? base : std::string();
}

namespace {

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

bool IsPagesFolder(const TMainWebForm& form, const std::string& folder) {
  if (form.PagesDir.empty()) return false;
  std::error_code ec;
  std::string a = WithoutTrailingSlash(folder), b = WithoutTrailingSlash(form.PagesDir);
  return a == b || std::filesystem::equivalent(a, b, ec);
}

bool IsPageFileName(const std::string& name) {
  return SameTextNoCase(name, "DefaultPage.ini") ||
         (name.size() >= 4 && SameTextNoCase(name.substr(name.size() - 4), ".pag"));
}

}  // namespace

void SaveUploadedFile(TMainWebForm& form, WebFile& file, const std::string& folder) {
  if (!file.HasUpload()) return;  // nothing was chosen in the browser
  if (folder.empty()) {
    form.ShowMessage("\"" + file.Name() + "\": there is no folder to save the uploaded file in");
    return;
  }
  std::string name = UploadBaseName(file.UploadedFileName());
  if (name.empty()) {
    form.ShowMessage("\"" + file.UploadedFileName() + "\" is not a valid file name");
    return;
  }
  // An upload into the pages folder must not replace a page or the default
  // page's name: every later session would run what a visitor sent.
  if (IsPagesFolder(form, folder) && IsPageFileName(name)) {
    form.ShowMessage("\"" + name + "\" may not be uploaded into the pages folder");
    return;
  }
  WriteFileAtomic(JoinPath(folder, name), file.UploadedContent());
}

}  // namespace mardelle
