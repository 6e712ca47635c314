#include "hosts/module_entry.h"

#include <cstdlib>
#include <stdexcept>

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
  return []() -> std::unique_ptr<TIWServerControllerBase> {
    if (const char* fail = std::getenv("MARDELLE_FAIL_START"); fail && *fail) throw std::runtime_error(fail);
    return std::make_unique<TIWServerController>();
  };
}

}  // namespace mardelle
