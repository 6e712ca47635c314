#include "runtime/upload_store.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/atomic_file.h"
#include "core/component.h"
#include "core/pages_folder.h"
#include "core/paths.h"
#include "core/server_log.h"
#include "core/text_lines.h"
#include "model/main_web_form.h"
#include "model/objects/text_input_objects.h"
#include "runtime/runtime_context.h"
#include "runtime/user_session.h"

namespace mardelle {

std::string UploadBaseName(const std::string& browserName) {
  std::string base = FileNameOf(browserName);
  // A name of blanks only, or one that is "." or ".." but for its blanks, names nothing.
  return IsPlainFileName(std::string(Trim(base))) ? base : std::string();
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
  return IsDefaultPageFile(name) ||
         (name.size() >= 4 && SameTextNoCase(name.substr(name.size() - 4), ".pag"));
}

}  // namespace

void ClearedUploadFolders::ClearOnce(const std::string& folder) const {
  std::lock_guard g(lock_);
  if (cleared_.size() < 1000 && cleared_.insert(folder).second) RemoveStaleTemporaryFiles(folder);
}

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
  if (const TUserSession* user = UserSession(form); user && user->Runtime) user->Runtime->UploadFolders.ClearOnce(folder);
  const std::string target = JoinPath(folder, name);
  try {
    WriteFileAtomic(target, file.UploadedContent());
  } catch (const std::system_error& e) {
    // The visitor learns why, not where the server keeps its files; the
    // administrator finds the file in the server's log.
    ServerLog("cannot save the uploaded file \"" + target + "\": " + e.code().message());
    throw std::runtime_error("Cannot save the uploaded file \"" + name + "\": " + e.code().message());
  }
}

}  // namespace mardelle
