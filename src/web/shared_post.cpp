#include "web/shared_post.h"

#include <optional>
#include <string>
#include <utility>

#include "web/app_form.h"
#include "web/application.h"
#include "web/control.h"
#include "web/page_renderer.h"
#include "web/shared_form.h"

namespace mardelle {

bool TakeSharedFormPost(TIWApplication& session, const RenderedControls& rendered, const FormValues& values,
                        const std::vector<UploadedFile>& files) {
  const SharedForm* shared = session.Shared();
  if (!shared) return false;
  for (const UploadedFile& f : files)
    if (!f.fileName.empty()) return false;
  // The shared form is only read: Input() hands back its own controls.
  auto& form = const_cast<TIWAppForm&>(shared->Form());
  // Every input is weighed before any text is kept: a post that needs a copy
  // leaves the session as it was.
  SharedFormValues& kept = session.SharedValues();
  thread_local std::vector<std::pair<const TIWControl*, std::optional<std::string>>> typed;
  typed.clear();
  std::string text;
  for (size_t i = 0; i < rendered.inputs.size(); ++i) {
    const TIWControl* c = rendered.Input(form, i);
    if (!c || c->Parent() != &form || !c->Visible || !c->Enabled || !c->IsEditable()) continue;
    switch (c->PostedChange(values, text)) {
      case TIWControl::PostChange::kNone: break;
      case TIWControl::PostChange::kSame:
        if (kept.Find(c)) typed.emplace_back(c, std::nullopt);
        break;
      case TIWControl::PostChange::kPosted:
        if (!c->CanWritePosted()) return false;
        typed.emplace_back(c, text);
        break;
      case TIWControl::PostChange::kOther: return false;
    }
  }
  const std::string& event = FirstValue(values, "__event");
  if (!event.empty() && rendered.HasEvent(event)) {
    auto* c = dynamic_cast<const TIWControl*>(form.FindComponentExact(event));
    if (c && c->Parent() == &form && c->Visible && c->Enabled && c->HasEvent() && !c->EventChangesNothing())
      return false;
  }
  for (auto& [c, t] : typed) {
    if (t)
      kept.Set(c, std::move(*t));
    else
      kept.Erase(c);
  }
  return true;
}

}  // namespace mardelle
