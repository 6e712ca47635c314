#include "designer/app/page_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/paths.h"

namespace mardelle::designer {

namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Upper(x) < Upper(y); });
}

bool EndsWithPag(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".pag") == 0;
}
}  // namespace

std::optional<std::vector<std::string>> ListPageNames(const std::string& pagesDir, std::string* why) {
  if (pagesDir.empty()) {
    if (why) *why = kNoPagesDir;
    return std::nullopt;
  }
  DIR* dir = opendir(pagesDir.c_str());
  if (!dir) {
    if (why) *why = "The pages folder \"" + pagesDir + "\" cannot be read: " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::string> files;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (!EndsWithPag(name)) continue;
    // Only ordinary files (or links to them) are pages.
    if (!FileExists(JoinPath(pagesDir, name))) continue;
    // A file whose name starts with "." would give a page without a name.
    if (name[0] == '.') continue;
    files.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    if (LessNoCase(a, b)) return true;
    if (LessNoCase(b, a)) return false;
    return a < b;
  });
  std::vector<std::string> names;
  names.reserve(files.size());
  for (const std::string& f : files) names.push_back(f.substr(0, f.find('.')));
  return names;
}

std::string PageNameFault(const std::string& name) {
  if (name.find('.') != std::string::npos) return "Invalid Page Name";
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
      return "Invalid Page Name: a page name cannot contain \"/\", \"\\\" or control characters";
  }
  return {};
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without an exclusive rename: a hard link fails when the
  // target exists, then the old name goes.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  if (unlink(from.c_str()) != 0) {
    int err = errno;
    unlink(to.c_str());
    errno = err;
    return false;
  }
  return true;
}

}  // namespace mardelle::designer
