#include "runtime/runtime_context.h"

#include "runtime/page_commands.h"

namespace mardelle {

RuntimeContext::RuntimeContext(HostMode hostMode, DesignerServerEvents* events)
    : ServerHostMode(hostMode), DesignerEvents(events) {
  Pages.RunningInServer = true;
  Pages.PageHandlers = RuntimePageHandlers();
  Pages.Pool = &Pool;
}

}  // namespace mardelle
