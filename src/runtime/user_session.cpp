#include "runtime/user_session.h"

#include "web/app_form.h"

namespace mardelle {

TUserSession* UserSession(const TIWAppForm& form) {
  TIWApplication* s = form.Session();
  return s ? dynamic_cast<TUserSession*>(s->Data()) : nullptr;
}

}  // namespace mardelle
