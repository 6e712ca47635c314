#include "core/settings_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

FileVersion VersionOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

}  // namespace

std::optional<FileVersion> FileVersionOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return VersionOf(st);
}

std::optional<VersionedFile> ReadVersionedFile(const std::string& path) {
  // One open file for the version and the bytes: a file replaced meanwhile
  // cannot pair its bytes with the other's version.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not block
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  VersionedFile file;
  file.version = VersionOf(st);
  file.bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    if (got == file.bytes.size()) file.bytes.resize(got + 4096);  // the file grew while read
    ssize_t n = ::read(fd, file.bytes.data() + got, file.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  file.bytes.resize(got);
  return file;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  auto file = ReadVersionedFile(path);
  if (!file) return std::nullopt;
  return std::move(file->bytes);
}

std::optional<std::vector<std::string>> ReadFileLines(const std::string& path) {
  auto text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  return SplitLines(*text);
}

}  // namespace mardelle
