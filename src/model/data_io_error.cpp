#include "model/data_io_error.h"

#include "core/server_log.h"
#include "model/run_mode.h"
#include "web/app_form.h"

namespace mardelle {

void ReportDataIOError(const TIWAppForm* form, const std::string& detail) {
  // A session's page tells its own browser, also in the designer's preview
  // server, whose sessions run on threads that must not open windows.
  if (RunningInServer || (form && form->Session())) {
    // The browser is told no more than before; the file and offset are the server's to know.
    ServerLog(detail.empty() ? std::string("Data IO Error") : "Data IO Error: " + detail);
    if (form) form->ShowMessage("Data IO Error");
  } else if (HostApplication) {
    // The box keeps its one line; the designer's log says which file and why.
    if (!detail.empty()) ServerLog("Data IO Error: " + detail);
    ShowDesignerMessageBox("Data IO Error", "Error");
  }
}

}  // namespace mardelle
