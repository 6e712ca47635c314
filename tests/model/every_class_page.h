#pragma once
// A page holding objects of every registered class, round robin, each with a
// name and a few properties set, for sweeps, benchmarks and fuzz seeds.
#include <string>

#include "model/main_web_form.h"
#include "model/page_records.h"
#include "web/control.h"

namespace mardelle::test {

inline int FillWithEveryClass(TMainWebForm& page, int count) {
  int made = 0;
  for (int round = 0; made < count; ++round) {
    bool any = false;
    for (int32_t code = kFirstPageTypeCode; code <= kLastPageTypeCode && made < count; ++code) {
      const PageRecordClass* cls = FindPageRecordClass(code);
      if (!cls) continue;
      any = true;
      Component* obj = cls->create(page);
      obj->SetName(cls->className.substr(3) + "X" + std::to_string(round));
      obj->SetTag(made);
      if (auto* c = dynamic_cast<TIWControl*>(obj)) {
        c->Left = 10 * made;
        c->Top = 5 * made;
        c->Width = 100;
        c->Height = 20;
        c->Hint = "hint " + std::to_string(made);
      }
      ++made;
    }
    if (!any) break;
  }
  return made;
}

}  // namespace mardelle::test
