#include "designer/editing/create_web_object.h"

#include <string>

#include "designer/editing/page_objects.h"
#include "model/main_web_form.h"
#include "model/naming.h"
#include "model/page_records.h"

namespace mardelle {

Component* CreateWebObject(TMainWebForm& page, int32_t code, int64_t x, int64_t y) {
  const PageRecordClass* cls = FindPageRecordClass(code);
  if (!cls || cls->palette.row == 0) return nullptr;
  // Owned by the page; visual objects and the timer also shown on it.
  Component* obj = cls->create(page);
  std::string name = MakeUniqueComponentName(&page, cls->className, std::string());
  obj->SetName(name);
  if (cls->applyCreationDefaults) cls->applyCreationDefaults(*obj, name);
  PlacedObject::Of(*obj)->MoveTo(x, y);
  obj->SetTag(kSelectedMark);
  page.Edited(PageChange::Edit(page_change::kObjectsAdded | page_change::kSelection, {name}));
  return obj;
}

}  // namespace mardelle
