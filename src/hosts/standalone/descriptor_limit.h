#pragma once
// The process's limit on open descriptors: every connection takes one, so
// the stand-alone server takes all that it may at start.
#include <string>

namespace mardelle {

struct DescriptorLimit {
  unsigned long long soft = 0, hard = 0;  // RLIM_INFINITY as the largest number
  unsigned long long before = 0;          // the soft limit before
  std::string error;                      // why it could not be raised; "" when it was (or already was)
};

// Raises the soft limit on open descriptors to the hard limit.
DescriptorLimit RaiseDescriptorLimit();
// The log line that tells both limits and what was raised.
std::string DescriptorLimitText(const DescriptorLimit& limit);

}  // namespace mardelle
