// MardIIS: the page runtime as an extension library.
#include "hosts/extension/extension_layer.h"
#include "hosts/module_entry.h"
#include "runtime/session_page_form.h"
#include "web/app_form.h"

namespace mardelle {

void IisExtensionMain() {
  SetModuleRunMode(1);
  StartExtension(CreateSessionPageForm, ModuleControllerFactory());
}

}  // namespace mardelle

// Runs when the host loads the library.
__attribute__((constructor)) static void LoadExtension() { mardelle::IisExtensionMain(); }
