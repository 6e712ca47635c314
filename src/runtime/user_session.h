#pragma once
// What the runtime keeps per browser session: the logged-in user.
#include <cstdint>
#include <string>
#include <variant>

#include "model/access.h"
#include "web/application.h"

namespace mardelle {

class TIWAppForm;
struct RuntimeContext;

// A user id as the login query delivered it.
using UserIdValue = std::variant<std::monostate, int64_t, double, std::string>;

class TUserSession : public SessionData, public UserLevelSource {
 public:
  // runtime: the context of the program the session belongs to, which outlives it.
  explicit TUserSession(const RuntimeContext* runtime = nullptr) : Runtime(runtime) {}

  const RuntimeContext* const Runtime;
  UserIdValue UserId = int64_t{-1};
  int32_t UserLevel = -1;  // -1: not logged in

  int32_t UserLevelForAccess() const override { return UserLevel; }
  bool SignedIn() const override { return UserLevel >= 0 || UserId != UserIdValue(int64_t{-1}); }
};

// The TUserSession of the form's session, or none.
TUserSession* UserSession(const TIWAppForm& form);

}  // namespace mardelle
