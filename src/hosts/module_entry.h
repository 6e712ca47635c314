#pragma once
// What both server modules' entries share.
#include "hosts/hosted_runtime.h"

namespace mardelle {

struct RuntimeContext;

// Creates the runtime's server controller of the module's context, which
// must outlive it.
ControllerFactory ModuleControllerFactory(const RuntimeContext& context);

}  // namespace mardelle
