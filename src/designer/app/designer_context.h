#pragma once
// The designer program's context: what its own page form is told and the
// pool that form's data objects borrow from. The program's main makes it
// before the main window and frees it after. The preview server is a program
// of its own inside the designer and makes its own context when it starts.
#include "data/provider.h"
#include "model/page_model_context.h"

namespace mardelle {

struct DesignerContext {
  // messageBox shows the page form's errors.
  explicit DesignerContext(MessageBoxFunction messageBox);
  DesignerContext(const DesignerContext&) = delete;
  DesignerContext& operator=(const DesignerContext&) = delete;

  ConnectionPool Pool;
  // Handed to the designer's page form.
  PageModelContext Pages;
};

}  // namespace mardelle
