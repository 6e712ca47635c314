#pragma once
// What both server modules' entries share.
#include <cstdint>

#include "hosts/hosted_runtime.h"

namespace mardelle {

// Sets the run-mode globals of a module: pages report to their sessions and
// nothing calls into a designer window.
void SetModuleRunMode(uint8_t hostMode);

// Creates the runtime's server controller.
ControllerFactory ModuleControllerFactory();

}  // namespace mardelle
