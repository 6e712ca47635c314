#pragma once
#include <cstdint>

namespace mardelle {

// The user level of a session, compared with a page's Permission when the
// page is loaded; the runtime's per-session data provides it.
class UserLevelSource {
 public:
  virtual ~UserLevelSource() = default;
  virtual int32_t UserLevelForAccess() const = 0;
};

}  // namespace mardelle
