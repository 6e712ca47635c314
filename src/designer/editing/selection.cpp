#include "designer/editing/selection.h"

#include "designer/editing/page_objects.h"
#include "model/main_web_form.h"

namespace mardelle {

SurfaceEffects ShowSelectedInInspector(const TMainWebForm& page) {
  SurfaceEffects e;
  e.showInInspector = true;
  Component* only = nullptr;
  for (Component* c : PageObjects(page)) {
    if (!IsSelected(*c)) continue;
    if (only) return e;  // several: the page
    only = c;
  }
  e.inspectorObject = only;
  return e;
}

SurfaceEffects SelectObjectByName(TMainWebForm& page, const std::string& name) {
  for (Component* c : PageObjects(page)) SetMark(*c, kSelectedMark, c->Name() == name);
  page.Edited({page_change::kSelection, false, true});
  SurfaceEffects e = ShowSelectedInInspector(page);
  e.repaint = true;
  return e;
}

}  // namespace mardelle
