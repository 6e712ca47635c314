#pragma once
// The context of the server a test program runs in its own process: a
// stand-alone server's, made once and kept for the program's life.
#include "runtime/runtime_context.h"
#include "runtime/session_page_form.h"

namespace mardelle::test {

inline RuntimeContext& ServerContext() {
  static RuntimeContext context(HostMode::Standalone);
  return context;
}

// The server's page form factory.
inline FormFactory ServerPageForms() { return SessionPageForms(ServerContext()); }

}  // namespace mardelle::test
