#pragma once
// What the runtime keeps per browser session: the logged-in user.
#include <cstdint>
#include <string>
#include <variant>

#include "model/access.h"
#include "web/application.h"

namespace mardelle {

// A user id as the login query delivered it.
using UserIdValue = std::variant<std::monostate, int64_t, double, std::string>;

class TUserSession : public SessionData, public UserLevelSource {
 public:
  UserIdValue UserId = int64_t{-1};
  int32_t UserLevel = -1;  // -1: not logged in

  int32_t UserLevelForAccess() const override { return UserLevel; }
  bool SignedIn() const override { return UserLevel >= 0 || UserId != UserIdValue(int64_t{-1}); }
};

// The TUserSession of the session the calling thread serves, or none.
TUserSession* UserSession();

}  // namespace mardelle
