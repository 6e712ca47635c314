#include "core/pages_folder.h"

#include "core/atomic_file.h"
#include "core/component.h"
#include "core/paths.h"
#include "core/settings_file.h"

namespace mardelle {

std::string PagesDirOf(const std::vector<std::string>& settingsLines) {
  return LookupSetting(settingsLines, kPagesDirKey);
}

std::optional<std::string> SettingsPagesDir(const std::string& settingsFile) {
  auto lines = ReadFileLines(settingsFile);
  if (!lines) return std::nullopt;
  return PagesDirOf(*lines);
}

std::string DefaultPagesDirLine(const std::string& appDir) {
  return std::string(kPagesDirKey) + "=" + JoinPath(appDir, "Pages");
}

std::string DefaultPagePath(const std::string& pagesDir) { return JoinPath(pagesDir, kDefaultPageFile); }

std::optional<std::string> ReadDefaultPageName(const std::string& pagesDir) {
  auto lines = ReadFileLines(DefaultPagePath(pagesDir));
  if (!lines) return std::nullopt;
  return lines->empty() ? std::string() : (*lines)[0];
}

void WriteDefaultPageName(const std::string& pagesDir, const std::string& fileName) {
  WriteFileAtomic(DefaultPagePath(pagesDir), fileName + "\r\n");
}

bool IsDefaultPageFile(const std::string& name) { return SameTextNoCase(name, kDefaultPageFile); }

}  // namespace mardelle
