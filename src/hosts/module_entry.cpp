#include "hosts/module_entry.h"

#include "runtime/server_controller.h"

namespace mardelle {

ControllerFactory ModuleControllerFactory(const RuntimeContext& context) {
  return [&context]() -> std::unique_ptr<TIWServerControllerBase> {
    return std::make_unique<TIWServerController>(context);
  };
}

}  // namespace mardelle
