#include "web/app_form.h"

#include <algorithm>
#include <functional>

#include "web/application.h"
#include "web/control.h"

namespace mardelle {

TIWAppForm::TIWAppForm(TIWApplication* session) : session_(session) {}

TIWAppForm::~TIWAppForm() {
  // Controls leave the tab list as they are freed; any shown here but owned
  // elsewhere must not keep pointing at this form.
  DestroyComponents();
  for (TIWControl* c : controls_) c->parent_ = nullptr;
}

std::vector<const TIWControl*> TIWAppForm::OwnControls() const {
  // The components are found among the controls sorted by address rather
  // than cast one by one: a failed cast walks the whole class hierarchy.
  auto byAddress = [](const Component* a, const Component* b) { return std::less<const Component*>()(a, b); };
  std::vector<const TIWControl*> sorted(controls_.begin(), controls_.end());
  std::sort(sorted.begin(), sorted.end(), byAddress);
  std::vector<const TIWControl*> own;
  own.reserve(sorted.size());
  for (int i = 0; i < ComponentCount(); ++i) {
    const Component* c = Components(i);
    auto it = std::lower_bound(sorted.begin(), sorted.end(), c, byAddress);
    if (it != sorted.end() && *it == c) own.push_back(*it);
  }
  return own;
}

void TIWAppForm::ShowMessage(const std::string& text) const {
  if (session_) session_->ShowMessage(text);
}

}  // namespace mardelle
