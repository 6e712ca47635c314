#pragma once
// The descriptors the test's own process holds open on a file: one for each
// SQLite connection to it.
#include <filesystem>
#include <system_error>

namespace mardelle::test {

inline int DescriptorsOn(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const fs::path target = fs::canonical(file);
  int count = 0;
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code gone;  // closed meanwhile: no match
    if (fs::read_symlink(fd.path(), gone) == target) ++count;
  }
  return count;
}

}  // namespace mardelle::test
