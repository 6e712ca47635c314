#pragma once
// name=value files (the server settings file and its kin).
#include <cstdint>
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

// Which file and which state of it bytes were read from: a file replaced or
// written since has another version.
struct FileVersion {
  uint64_t device = 0, inode = 0;
  int64_t size = 0, modifiedNs = 0, changedNs = 0;
  bool operator==(const FileVersion&) const = default;
};
struct VersionedFile {
  std::string bytes;
  FileVersion version;
};
// The version of a regular file now, or nothing.
std::optional<FileVersion> FileVersionOf(const std::string& path);
// ReadWholeFile with the version of the very file it read.
std::optional<VersionedFile> ReadVersionedFile(const std::string& path);
// The file's lines (split at CR LF, CR or LF), or nothing when unreadable.
std::optional<std::vector<std::string>> ReadFileLines(const std::string& path);

}  // namespace mardelle
