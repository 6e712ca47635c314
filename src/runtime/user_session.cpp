#include "runtime/user_session.h"

namespace mardelle {

TUserSession* UserSession() {
  TIWApplication* s = CurrentSession();
  return s ? dynamic_cast<TUserSession*>(s->Data()) : nullptr;
}

}  // namespace mardelle
