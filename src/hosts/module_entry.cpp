#include "hosts/module_entry.h"

#include "model/run_mode.h"
#include "runtime/host_mode.h"
#include "runtime/server_controller.h"

namespace mardelle {

void SetModuleRunMode(uint8_t hostMode) {
  RunningInServer = true;
  ServerHostMode = hostMode;
  HostApplication = nullptr;
}

ControllerFactory ModuleControllerFactory() {
  return []() -> std::unique_ptr<TIWServerControllerBase> { return std::make_unique<TIWServerController>(); };
}

}  // namespace mardelle
