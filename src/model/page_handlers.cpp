#include "model/page_handlers.h"

#include "model/main_web_form.h"
#include "model/page_model_context.h"
#include "web/control.h"

namespace mardelle {

namespace {
struct Bound {
  PageHandler which;
  void operator()(TIWControl& sender, const std::string& argument) const {
    const auto* form = dynamic_cast<const TMainWebForm*>(sender.Owner());
    if (!form) return;
    const auto& f = form->Context().PageHandlers[static_cast<size_t>(which)];
    if (f) f(sender, argument);
  }
};
}  // namespace

PageHandlerFunction BindPageHandler(PageHandler which) { return Bound{which}; }

bool IsBoundPageHandler(const PageHandlerFunction& f, PageHandler which) {
  const Bound* b = f.target<Bound>();
  return b && b->which == which;
}

}  // namespace mardelle
