#include "web/app_form.h"

#include "web/application.h"
#include "web/control.h"

namespace mardelle {

TIWAppForm::TIWAppForm(TIWApplication* session) : session_(session) {}

TIWAppForm::~TIWAppForm() {
  // Controls leave the tab list as they are freed; any shown here but owned
  // elsewhere must not keep pointing at this form.
  DestroyComponents();
  for (TIWControl* c : tabList_) c->parent_ = nullptr;
}

void TIWAppForm::ShowMessage(const std::string& text) const {
  if (session_) session_->ShowMessage(text);
}

}  // namespace mardelle
