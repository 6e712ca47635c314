#pragma once
// name=value files (the server settings file and its kin).
#include <optional>
#include <string>
#include <vector>

namespace mardelle {

// The value of the first line whose text before its first "=" equals key in
// any letter case (nothing trimmed); the value is everything after that "=".
// Empty when no line names the key.
std::string LookupSetting(const std::vector<std::string>& lines, const std::string& key);

// The whole file as bytes, or nothing when it is missing or unreadable.
std::optional<std::string> ReadWholeFile(const std::string& path);
// The file's lines (split at CR LF, CR or LF), or nothing when unreadable.
std::optional<std::vector<std::string>> ReadFileLines(const std::string& path);

}  // namespace mardelle
