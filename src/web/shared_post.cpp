#include "web/shared_post.h"

#include <string>
#include <utility>

#include "web/app_form.h"
#include "web/application.h"
#include "web/control.h"
#include "web/page_renderer.h"
#include "web/shared_form.h"

namespace mardelle {

bool TakeSharedFormPost(TIWApplication& session, const FormValues& values, const std::vector<UploadedFile>& files) {
  const SharedForm* shared = session.Shared();
  if (!shared) return false;
  for (const UploadedFile& f : files)
    if (!f.fileName.empty()) return false;
  const TIWAppForm& form = shared->Form();
  // The shared form never changes: the controls it drew as inputs (visible,
  // enabled, editable, by name) are the ones a post of it may touch.
  const RenderedControls& rendered = *shared->Rendered();
  std::vector<SharedFormValues::Item>& had = session.SharedValues().Items();

  // Every input is weighed before anything is kept: a post that needs a copy
  // leaves the session as it was. The inputs, the posted values and what
  // the session holds all go by name, so one walk pairs them.
  struct Held {
    uint32_t input;
    size_t from;  // the text held before, or npos: text
    std::string text;
  };
  thread_local std::vector<Held> next;
  next.clear();
  // A post that needs a copy leaves no text it weighed with the thread (a
  // memo's may be long).
  const auto refuse = [] {
    next.clear();
    return false;
  };
  std::string text;
  auto v = values.begin();
  const auto vEnd = values.end();
  size_t h = 0;
  for (uint32_t i = 0; i < rendered.inputs.size(); ++i) {
    const std::string& name = rendered.inputs[i];
    // A post mostly names every input in turn: one comparison finds each.
    int order = 1;
    while (v != vEnd && (order = v->first.compare(name)) < 0) ++v;
    const std::string* posted = order == 0 ? &v->second : nullptr;
    while (h < had.size() && had[h].first < i) ++h;
    const bool holds = h < had.size() && had[h].first == i;
    const TIWControl* c = rendered.inputControls[i];
    switch (c->PostedChange(posted, text)) {
      case TIWControl::PostChange::kNone:
        if (holds) next.push_back({i, h, {}});
        break;
      case TIWControl::PostChange::kSame: break;
      case TIWControl::PostChange::kPosted:
        if (!c->CanWritePosted()) return refuse();
        next.push_back({i, std::string::npos, std::move(text)});
        break;
      case TIWControl::PostChange::kOther: return refuse();
    }
  }
  const std::string& event = FirstValue(values, "__event");
  if (!event.empty() && rendered.HasEvent(event)) {
    auto* c = dynamic_cast<const TIWControl*>(form.FindComponentExact(event));
    if (c && c->Parent() == &form && c->Visible && c->Enabled && c->HasEvent() && !c->EventChangesNothing())
      return refuse();
  }
  std::vector<SharedFormValues::Item> now;
  now.reserve(next.size());
  for (Held& n : next)
    now.emplace_back(n.input, n.from == std::string::npos ? std::move(n.text) : std::move(had[n.from].second));
  had = std::move(now);
  return true;
}

}  // namespace mardelle
