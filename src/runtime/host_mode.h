#pragma once
#include <cstdint>

namespace mardelle {

// Which program runs the page runtime: 0 the designer, 1 the extension
// library, 2 the Apache module. Written once before the server starts.
extern uint8_t ServerHostMode;

// What the designer's main window learns from its preview server. The
// designer installs it; the calls come from request and timeout threads.
class DesignerServerEvents {
 public:
  virtual ~DesignerServerEvents() = default;
  virtual void SetServerState(int32_t port) = 0;
  virtual void SessionStarted() = 0;
  virtual void SessionClosed() = 0;
};
extern DesignerServerEvents* DesignerEvents;

}  // namespace mardelle
