#include "runtime/host_mode.h"

namespace mardelle {

uint8_t ServerHostMode = 0;
DesignerServerEvents* DesignerEvents = nullptr;

}  // namespace mardelle
