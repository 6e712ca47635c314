#include "core/settings_file.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "core/component.h"
#include "core/text_lines.h"

namespace mardelle {

std::string LookupSetting(const std::vector<std::string>& lines, const std::string& key) {
  for (const auto& line : lines) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (SameTextNoCase(line.substr(0, eq), key)) return line.substr(eq + 1);
  }
  return {};
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::optional<std::vector<std::string>> ReadFileLines(const std::string& path) {
  auto text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  return SplitLines(*text);
}

}  // namespace mardelle
