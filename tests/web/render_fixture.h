#pragma once
// Small helpers of the rendering tests: a control placed on a form, and the
// markup one control writes on its own.
#include <string>

#include "web/app_form.h"
#include "web/control.h"
#include "web/render_context.h"

namespace mardelle::test {

template <class C>
C* Add(TIWAppForm& form, const char* name) {
  auto* c = new C(&form);
  c->SetName(name);
  c->SetParent(&form);
  return c;
}

inline std::string Html(const TIWControl& c) {
  RenderContext ctx;
  c.Render(ctx);
  return ctx.out.Str();
}

// A value that must never reach a page as markup.
inline const char* const kPayload = "<script>alert(1)</script>\"'&x";

}  // namespace mardelle::test
