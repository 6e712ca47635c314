#include "core/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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
constexpr size_t kTemporaryRandom = 6;  // the characters mkostemp puts in place of XXXXXX

bool IsTemporaryName(std::string_view name) {
  if (name.size() <= kTemporaryMark.size() + kTemporaryRandom) return false;
  size_t mark = name.size() - kTemporaryRandom - kTemporaryMark.size();
  if (name.substr(mark, kTemporaryMark.size()) != kTemporaryMark) return false;
  for (char c : name.substr(name.size() - kTemporaryRandom))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Creates path's temporary and locks it until it is closed: a temporary that
// no process holds was left by a write that was cut short. A cleaner may take
// the new file for such a one before it is locked; then it is gone, and
// another name is tried.
int CreateHeldTemporary(const std::string& path, std::string& name) {
  for (int tries = 0; tries < 16; ++tries) {
    name = path + std::string(kTemporaryMark) + std::string(kTemporaryRandom, 'X');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat st {};
    // Without locks on this file system the file stays unheld and ages instead.
    if (locked != 0 || (::fstat(fd, &st) == 0 && st.st_nlink > 0)) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& folder, std::chrono::seconds olderThan) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dfd = ::dirfd(dir);
  const time_t before = ::time(nullptr) - static_cast<time_t>(olderThan.count());
  while (dirent* e = ::readdir(dir)) {
    if (!IsTemporaryName(e->d_name)) continue;
    int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
      bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      // A file system that keeps no locks: only the age tells.
      if (!abandoned && errno != EWOULDBLOCK) abandoned = st.st_mtime <= before;
      // The file that was looked at, not one that took its name meanwhile.
      struct stat named {};
      if (abandoned && ::fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
          named.st_dev == st.st_dev)
        ::unlinkat(dfd, e->d_name, 0);
    }
    ::close(fd);  // and with it the lock
  }
  ::closedir(dir);
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
  std::string tmpl;
  int fd = CreateHeldTemporary(path, tmpl);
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
  // mkostemp creates 0600; a saved file gets the usual permissions.
  ::fchmod(fd, 0644);
  // The lock goes with the last descriptor: a copy holds it until the rename.
  const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    if (held >= 0) ::close(held);
    Fail("write", path, err);
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    if (held >= 0) ::close(held);
    Fail("replace", path, err);
  }
  if (held >= 0) ::close(held);
  int dfd = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace mardelle
