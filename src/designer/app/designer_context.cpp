#include "designer/app/designer_context.h"

#include <utility>

namespace mardelle {

DesignerContext::DesignerContext(MessageBoxFunction messageBox, ProgramFolders folders)
    : Folders(std::move(folders)), Pool(Folders.DataLinks) {
  Pages.RunningInServer = false;
  Pages.DesignerForm = true;
  Pages.DesignerMessageBox = std::move(messageBox);
  Pages.Pool = &Pool;
}

}  // namespace mardelle
