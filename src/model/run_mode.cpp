#include "model/run_mode.h"

namespace mardelle {

bool RunningInServer = false;
void* HostApplication = nullptr;

namespace {
MessageBoxFunction& DesignerMessageBox() {
  static MessageBoxFunction f;
  return f;
}
}  // namespace

void SetDesignerMessageBox(MessageBoxFunction f) { DesignerMessageBox() = std::move(f); }

void ShowDesignerMessageBox(const std::string& text, const std::string& caption) {
  if (auto& f = DesignerMessageBox()) f(text, caption);
}

}  // namespace mardelle
