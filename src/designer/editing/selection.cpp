#include "designer/editing/selection.h"

#include "designer/editing/page_objects.h"
#include "model/main_web_form.h"

namespace mardelle {

void ShowSelection(TMainWebForm& page) { page.Edited(PageChange::View(page_change::kSelectionShown)); }

void SelectObjectByName(TMainWebForm& page, const std::string& name) {
  for (Component* c : PageObjects(page)) SetMark(*c, kSelectedMark, c->Name() == name);
  page.Edited(PageChange::View(page_change::kSelection | page_change::kSelectionShown));
}

}  // namespace mardelle
