#include "model/data_io_error.h"

#include "core/server_log.h"
#include "model/main_web_form.h"
#include "model/page_model_context.h"
#include "web/app_form.h"

namespace mardelle {

void ReportDataIOError(const TIWAppForm* form, const std::string& detail) {
  const auto* page = dynamic_cast<const TMainWebForm*>(form);
  const PageModelContext& context = page ? page->Context() : NoPageModelContext();
  // A session's page tells its own browser, also in the designer's preview
  // server, whose sessions run on threads that must not open windows.
  if (context.RunningInServer || (form && form->Session())) {
    // The browser is told no more than before; the file and offset are the server's to know.
    ServerLog(detail.empty() ? std::string("Data IO Error") : "Data IO Error: " + detail);
    if (form) form->ShowMessage("Data IO Error");
  } else if (context.DesignerForm) {
    // The box keeps its one line; the designer's log says which file and why.
    if (!detail.empty()) ServerLog("Data IO Error: " + detail);
    context.ShowDesignerMessageBox("Data IO Error", "Error");
  }
}

}  // namespace mardelle
