#include "runtime/runtime_context.h"

#include "runtime/button_commands.h"

namespace mardelle {

RuntimeContext::RuntimeContext(HostMode hostMode, ProgramFolders folders, DesignerServerEvents* events)
    : Folders(std::move(folders)), Pool(Folders.DataLinks), ServerHostMode(hostMode), DesignerEvents(events) {
  Pages.RunningInServer = true;
  Pages.PageHandlers = RuntimePageHandlers();
  Pages.Pool = &Pool;
}

}  // namespace mardelle
