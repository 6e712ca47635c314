#pragma once
// The designer program's context: what its own page form is told and the
// pool that form's data objects borrow from. The program's main makes it
// before the main window and frees it after. The preview server is a program
// of its own inside the designer and makes its own context when it starts.
#include "core/program_folders.h"
#include "data/provider.h"
#include "model/page_model_context.h"

namespace mardelle {

struct DesignerContext {
  // messageBox shows the page form's errors; the program works in folders.
  DesignerContext(MessageBoxFunction messageBox, ProgramFolders folders);
  DesignerContext(const DesignerContext&) = delete;
  DesignerContext& operator=(const DesignerContext&) = delete;

  // The system folder, settings file, files and data links; the preview server works in the same.
  const ProgramFolders Folders;
  // Data links come from Folders.
  ConnectionPool Pool;
  // Handed to the designer's page form.
  PageModelContext Pages;
};

}  // namespace mardelle
