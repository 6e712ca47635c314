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

  // Which value each input got: the first posted under its name. A browser
  // posts the inputs in the order they are drawn, so the one after the last
  // found is mostly the one named; other names are looked up.
  const DrawingOrder& order = shared->Order();
  thread_local std::vector<const std::string_view*> posted;
  posted.assign(rendered.inputs.size(), nullptr);
  size_t expect = 0;  // in order.inputsDrawn
  for (const auto& [name, value] : values.AsPosted()) {
    size_t i;
    if (expect < order.inputsDrawn.size() && rendered.inputs[order.inputsDrawn[expect]] == name) {
      i = order.inputsDrawn[expect];
    } else {
      i = rendered.InputPlace(name);
      if (i == std::string::npos) continue;
    }
    if (order.drawnAt[i] >= 0) expect = static_cast<size_t>(order.drawnAt[i]) + 1;
    if (!posted[i]) posted[i] = &value;
  }

  // Every input is weighed before anything is kept: a post that needs a copy
  // leaves the session as it was. The inputs and what the session holds go
  // in the same order, so one walk pairs them.
  struct Held {
    uint32_t input;
    size_t from;  // the text held before, or npos: text
    std::string text;
  };
  // Each control writes a changed text straight into the slot that keeps it.
  thread_local std::vector<Held> next;
  size_t used = 0;
  // A post that needs a copy leaves no text it weighed with the thread (a
  // memo's may be long).
  const auto refuse = [] {
    next.clear();
    return false;
  };
  size_t h = 0;
  for (uint32_t i = 0; i < rendered.inputs.size(); ++i) {
    while (h < had.size() && had[h].first < i) ++h;
    const bool holds = h < had.size() && had[h].first == i;
    const TIWControl* c = rendered.inputControls[i];
    const DrawingOrder::InputRule& rule = order.inputRules[i];
    if (used == next.size()) next.emplace_back();
    Held& slot = next[used];
    switch (rule.has ? TIWControl::ByTextRule(rule.rule, posted[i], slot.text) : c->PostedChange(posted[i], slot.text)) {
      case TIWControl::PostChange::kNone:
        if (holds) {
          slot.input = i;
          slot.from = h;
          ++used;
        }
        break;
      case TIWControl::PostChange::kSame: break;
      case TIWControl::PostChange::kPosted:
        if (!c->CanWritePosted()) return refuse();
        slot.input = i;
        slot.from = std::string::npos;
        ++used;
        break;
      case TIWControl::PostChange::kOther: return refuse();
    }
  }
  const std::string_view event = FirstValue(values, "__event");
  if (!event.empty() && rendered.HasEvent(event)) {
    auto* c = dynamic_cast<const TIWControl*>(form.FindComponentExact(std::string(event)));
    if (c && c->Parent() == &form && c->Visible && c->Enabled && c->HasEvent() && !c->EventChangesNothing())
      return refuse();
  }
  next.resize(used);
  std::vector<SharedFormValues::Item> now;
  now.reserve(used);
  for (Held& n : next)
    now.emplace_back(n.input, n.from == std::string::npos ? std::move(n.text) : std::move(had[n.from].second));
  had = std::move(now);
  return true;
}

}  // namespace mardelle
