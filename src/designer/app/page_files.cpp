#include "designer/app/page_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/component.h"
#include "core/paths.h"

namespace mardelle {

namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Upper(x) < Upper(y); });
}

// "*.pag" in any letter case: the runtime opens such pages too.
bool EndsWithPag(const std::string& name) {
  return name.size() > 4 && SameTextNoCase(std::string_view(name).substr(name.size() - 4), ".pag");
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
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& f = files[i];
    // Name.pag and Name.PAG side by side are one page: the file the page
    // commands reach first.
    bool twin = false;
    for (size_t j = 0; j < i && !twin; ++j)
      twin = files[j].size() == f.size() && files[j].compare(0, f.size() - 4, f, 0, f.size() - 4) == 0;
    if (!twin) names.push_back(f.substr(0, f.find('.')));
  }
  return names;
}

std::string PageFilePath(const std::string& pagesDir, const std::string& name) {
  const std::string plain = JoinPath(pagesDir, name + ".pag");
  if (FileExists(plain) || pagesDir.empty()) return plain;
  std::optional<std::string> found;
  if (DIR* dir = opendir(pagesDir.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string file = e->d_name;
      if (file.size() != name.size() + 4 || file.compare(0, name.size(), name) != 0 || !EndsWithPag(file)) continue;
      // Of several spellings of the extension, always the same one.
      if (found && file >= *found) continue;
      if (FileExists(JoinPath(pagesDir, file))) found = file;
    }
    closedir(dir);
  }
  return found ? JoinPath(pagesDir, *found) : plain;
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

}  // namespace mardelle
