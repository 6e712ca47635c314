#pragma once
// Objects the tests put on a page: of a type, or of a class by name.
#include <string>
#include <type_traits>

#include "model/main_web_form.h"
#include "model/naming.h"
#include "model/page_records.h"
#include "web/control.h"

namespace mardelle::test {

// An object of the page, shown on it when it is a control.
template <class C>
C* AddPageObject(TMainWebForm& page, const std::string& name) {
  auto* o = new C(&page);
  o->SetName(name);
  if constexpr (std::is_base_of_v<TIWControl, C>) o->SetParent(&page);
  return o;
}

// An object of the named page class, made through the class registry with
// the name the designer would give it; none for an unknown class.
inline Component* MakePageObject(TMainWebForm& page, const std::string& cls) {
  const PageRecordClass* c = FindPageRecordClass(cls);
  if (!c) return nullptr;
  Component* o = c->create(page);
  o->SetName(MakeUniqueComponentName(&page, cls, ""));
  return o;
}

}  // namespace mardelle::test
