#include "designer/app/designer_context.h"

#include <utility>

#include "model/design_time_reads.h"

namespace mardelle {

DesignerContext::DesignerContext(MessageBoxFunction messageBox, ProgramFolders folders)
    : Folders(std::move(folders)), Pool(Folders.DataLinks) {
  Pages.RunningInServer = false;
  Pages.DesignerForm = true;
  Pages.DesignerMessageBox = std::move(messageBox);
  Pages.Pool = &Pool;
  // Every read the designer makes (a page's data sets, a paste, Data Preview,
  // field and table lists, the wizards) is of a database made elsewhere.
  Pool.SetBounds(DesignTimeBounds());
}

}  // namespace mardelle
