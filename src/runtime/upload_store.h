#pragma once
// Saving the file a browser uploaded through a file control.
#include <string>

namespace mardelle {

class TMainWebForm;
class WebFile;

// The browser's file name reduced to its last part ("C:\a\b.txt" and
// "a/b.txt" give "b.txt"); empty when nothing usable is left.
std::string UploadBaseName(const std::string& browserName);

// Saves the file's upload as folder/<base name>, written under a temporary
// name and renamed. Refusals (no folder, no usable name) are told to the
// session; a failed write raises.
void SaveUploadedFile(TMainWebForm& form, WebFile& file, const std::string& folder);

}  // namespace mardelle
