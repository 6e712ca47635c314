#include "runtime/upload_store.h"

#include "core/atomic_file.h"
#include "core/paths.h"
#include "model/main_web_form.h"
#include "model/objects/text_input_objects.h"

namespace mardelle {

std::string UploadBaseName(const std::string& browserName) {
  size_t cut = browserName.find_last_of("/\\");
  std::string base = cut == std::string::npos ? browserName : browserName.substr(cut + 1);
  return IsPlainFileName(base) ? base : std::string();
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
  WriteFileAtomic(JoinPath(folder, name), file.UploadedContent());
}

}  // namespace mardelle
