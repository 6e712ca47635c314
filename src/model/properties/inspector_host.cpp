#include "model/properties/inspector_host.h"

#include "model/main_web_form.h"

namespace mardelle {

void PropertyContext::MarkModified(bool resetSurface) const {
  if (!page) return;
  page->Edited({page_change::kProperties | (resetSurface ? page_change::kPageSize : 0u), true});
}

void PropertyContext::TitleChanged() const {
  if (page) page->Edited({page_change::kTitle});
}

}  // namespace mardelle
