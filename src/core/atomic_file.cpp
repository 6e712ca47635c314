#include "core/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>

namespace mardelle {

namespace {
std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}
[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
  throw std::system_error(err, std::generic_category(), "Cannot " + what + " \"" + path + "\"");
}

constexpr std::string_view kTemporaryMark = ".tmp";
constexpr size_t kTemporaryRandom = 6;  // the characters mkstemp puts in place of XXXXXX

bool IsTemporaryName(std::string_view name) {
  if (name.size() <= kTemporaryMark.size() + kTemporaryRandom) return false;
  size_t mark = name.size() - kTemporaryRandom - kTemporaryMark.size();
  if (name.substr(mark, kTemporaryMark.size()) != kTemporaryMark) return false;
  for (char c : name.substr(name.size() - kTemporaryRandom))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& folder, std::chrono::seconds olderThan) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const time_t before = ::time(nullptr) - static_cast<time_t>(olderThan.count());
  while (dirent* e = ::readdir(dir)) {
    if (!IsTemporaryName(e->d_name)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_mtime <= before)
      ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
  std::string tmpl = path + std::string(kTemporaryMark) + std::string(kTemporaryRandom, 'X');
  int fd = mkstemp(tmpl.data());
  if (fd < 0) Fail("create a temporary file for", path, errno);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(tmpl.c_str());
      Fail("write", path, err);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // mkstemp creates 0600; a saved file gets the usual permissions.
  ::fchmod(fd, 0644);
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    Fail("write", path, err);
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    Fail("replace", path, err);
  }
  int dfd = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace mardelle
