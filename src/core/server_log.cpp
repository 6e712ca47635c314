#include "core/server_log.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace mardelle {

namespace {

std::mutex& LogLock() {
  static std::mutex lock;
  return lock;
}

ServerLogSink& Sink() {
  static ServerLogSink sink;
  return sink;
}

}  // namespace

void ServerLog(const std::string& line) {
  std::lock_guard g(LogLock());
  if (Sink()) {
    Sink()(line);
    return;
  }
  std::string text = "mardelle: " + line + "\n";
  // One write per line, so lines of several threads never interleave.
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

ServerLogSink SetServerLogSink(ServerLogSink sink) {
  std::lock_guard g(LogLock());
  std::swap(Sink(), sink);
  return sink;
}

}  // namespace mardelle
