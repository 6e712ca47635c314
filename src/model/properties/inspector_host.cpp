#include "model/properties/inspector_host.h"

#include "model/main_web_form.h"

namespace mardelle {

void PropertyContext::MarkModified(bool resetSurface) const {
  if (page) page->Modified = true;
  if (!host) return;
  if (resetSurface) host->ResetSurface();
  host->RepaintSurface();
}

}  // namespace mardelle
