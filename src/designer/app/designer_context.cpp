#include "designer/app/designer_context.h"

#include <utility>

namespace mardelle {

DesignerContext::DesignerContext(void* application, MessageBoxFunction messageBox) {
  Pages.RunningInServer = false;
  Pages.HostApplication = application;
  Pages.DesignerMessageBox = std::move(messageBox);
  Pages.Pool = &Pool;
}

}  // namespace mardelle
