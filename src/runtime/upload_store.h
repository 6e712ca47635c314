#pragma once
// Saving the file a browser uploaded through a file control.
#include <mutex>
#include <set>
#include <string>

namespace mardelle {

class TMainWebForm;
class WebFile;

// The browser's file name reduced to its last part ("C:\a\b.txt" and
// "a/b.txt" give "b.txt"); empty when nothing usable is left.
std::string UploadBaseName(const std::string& browserName);

// The upload folders a program has cleared, kept while its context lives.
class ClearedUploadFolders {
 public:
  // An upload folder other than the pages folder is known only once a page
  // saves into it: its first upload clears it of the temporaries of uploads
  // that a killed server left.
  void ClearOnce(const std::string& folder) const;

 private:
  mutable std::mutex lock_;
  mutable std::set<std::string> cleared_;
};

// Saves the file's upload as folder/<base name>, written under a temporary
// name and renamed. Refusals (no folder, no usable name) are told to the
// session; a failed write raises. The folder is first cleared of stale
// temporaries once for the program of the form's session.
void SaveUploadedFile(TMainWebForm& form, WebFile& file, const std::string& folder);

}  // namespace mardelle
