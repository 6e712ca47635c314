#include "web/application.h"

#include "web/app_form.h"
#include "web/control.h"
#include "web/page_renderer.h"

namespace mardelle {

namespace {
thread_local TIWApplication* tCurrent = nullptr;
}

TIWApplication::TIWApplication(std::string id, std::string clientAddress)
    : id_(std::move(id)), clientAddress_(std::move(clientAddress)) {}

TIWApplication::~TIWApplication() {
  // The form goes before the data object it may read while it is freed.
  form_.reset();
  shared_.reset();
  data_.reset();
}

TIWAppForm* TIWApplication::MainForm() {
  if (!form_ && shared_) {
    std::unique_ptr<TIWAppForm> own = shared_->CopyFor(*this);
    const RenderedControls& inputs = *shared_->Rendered();
    for (const auto& [input, text] : sharedValues_.Items())
      if (auto* c = dynamic_cast<TIWControl*>(own->FindComponentExact(inputs.inputs[input]))) c->TakePosted(text);
    form_ = std::move(own);
    shared_.reset();
    sharedValues_.Clear();
  }
  return form_.get();
}

void TIWApplication::SetMainForm(std::unique_ptr<TIWAppForm> f) {
  shared_.reset();
  sharedValues_.Clear();
  form_ = std::move(f);
}

void TIWApplication::ShareForm(std::shared_ptr<const SharedForm> shared) {
  form_.reset();
  sharedValues_.Clear();
  shared_ = std::move(shared);
}

std::shared_ptr<const RenderedControls> TIWApplication::SharedRendered() const {
  return shared_ ? shared_->Rendered() : nullptr;
}

const TIWAppForm* TIWApplication::ShownForm() const {
  if (form_) return form_.get();
  return shared_ ? &shared_->Form() : nullptr;
}

void TIWApplication::ShowMessage(const std::string& text) { messages_.push_back(text); }

std::vector<std::string> TIWApplication::TakeMessages() {
  std::vector<std::string> out;
  out.swap(messages_);
  return out;
}

void TIWApplication::RunDeferred() {
  while (!deferred_.empty()) {
    auto batch = std::move(deferred_);
    deferred_.clear();
    for (auto& a : batch) a();
  }
}

TIWApplication* CurrentSession() { return tCurrent; }

SessionBinding::SessionBinding(TIWApplication* s) : previous_(tCurrent) { tCurrent = s; }
SessionBinding::~SessionBinding() { tCurrent = previous_; }

}  // namespace mardelle
