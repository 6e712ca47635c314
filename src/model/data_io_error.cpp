#include "model/data_io_error.h"

#include "model/run_mode.h"
#include "web/app_form.h"

namespace mardelle {

void ReportDataIOError(const TIWAppForm* form) {
  // A session's page tells its own browser, also in the designer's preview
  // server, whose sessions run on threads that must not open windows.
  if (RunningInServer || (form && form->Session())) {
    if (form) form->ShowMessage("Data IO Error");
  } else if (HostApplication) {
    ShowDesignerMessageBox("Data IO Error", "Error");
  }
}

}  // namespace mardelle
