// MardIIS: the page runtime as an extension library.
#include "runtime/session_page_form.h"
#include "web/app_form.h"
#include "modules/module_entry.h"
#include "web/hosts/extension_layer.h"

namespace mardelle {

void IisExtensionMain() {
  SetModuleRunMode(1);
  StartExtension(CreateSessionPageForm, ModuleControllerFactory());
}

}  // namespace mardelle

// Runs when the host loads the library.
__attribute__((constructor)) static void LoadExtension() { mardelle::IisExtensionMain(); }
