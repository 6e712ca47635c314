#pragma once
#include <string>

namespace mardelle {

// $MARDELLE_SYSTEM_DIR when set and not empty, else /etc/mardelle; no trailing "/".
std::string SystemDirectory();
// dir + "/" + name, with a single separator.
std::string JoinPath(const std::string& dir, const std::string& name);
// The server settings file: SystemDirectory()/MardServer.ini.
std::string SettingsFilePath();
// True for a plain file name that stays in its folder: not empty, not "." or
// "..", and no "/", "\" or NUL.
bool IsPlainFileName(const std::string& name);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

}  // namespace mardelle
