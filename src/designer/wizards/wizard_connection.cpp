#include "designer/wizards/wizard_connection.h"

#include "designer/editing/page_objects.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/page_records.h"

namespace mardelle {

WebDBConnection* ChooseWizardConnection(TMainWebForm& page) {
  Component* found = nullptr;
  bool two = false;
  for (Component* c : PageObjects(page)) {
    if (IsSelected(*c)) {
      if (found) {
        two = true;
        break;
      }
      found = c;
    }
    SetMark(*c, kSelectedMark, false);
  }
  page.Edited(PageChange::View(page_change::kSelection));
  return two ? nullptr : AsPageObject<WebDBConnection>(found);
}

}  // namespace mardelle
