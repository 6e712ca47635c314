#include "model/page_model_context.h"

namespace mardelle {

void PageModelContext::ShowDesignerMessageBox(const std::string& text, const std::string& caption) const {
  if (DesignerMessageBox) DesignerMessageBox(text, caption);
}

const PageModelContext& NoPageModelContext() {
  static const PageModelContext none;
  return none;
}

}  // namespace mardelle
