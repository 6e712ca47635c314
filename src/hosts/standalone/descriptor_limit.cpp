#include "hosts/standalone/descriptor_limit.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace mardelle {

namespace {

std::string Number(unsigned long long n) { return n == RLIM_INFINITY ? "unlimited" : std::to_string(n); }

}  // namespace

DescriptorLimit RaiseDescriptorLimit() {
  DescriptorLimit out;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    out.error = std::strerror(errno);
    return out;
  }
  out.before = out.soft = limit.rlim_cur;
  out.hard = limit.rlim_max;
  if (limit.rlim_cur == limit.rlim_max) return out;
  limit.rlim_cur = limit.rlim_max;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
    out.error = std::strerror(errno);
    return out;
  }
  out.soft = limit.rlim_cur;
  return out;
}

std::string DescriptorLimitText(const DescriptorLimit& limit) {
  std::string text = "open descriptor limit: soft " + Number(limit.before);
  if (limit.soft != limit.before) text += " raised to " + Number(limit.soft);
  text += ", hard " + Number(limit.hard);
  if (!limit.error.empty()) text += "; the soft limit could not be raised: " + limit.error;
  return text;
}

}  // namespace mardelle
