#include "model/data_io_error.h"

#include "model/run_mode.h"
#include "web/app_form.h"

namespace mardelle {

void ReportDataIOError(const TIWAppForm* form) {
  if (RunningInServer) {
    if (form) form->ShowMessage("Data IO Error");
  } else if (HostApplication) {
    ShowDesignerMessageBox("Data IO Error", "Error");
  }
}

}  // namespace mardelle
