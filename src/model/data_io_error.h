#pragma once

namespace mardelle {

class TIWAppForm;

// Tells of a page stream failure: as an alert to the page form's session in a
// server, as a message box in the designer, otherwise not at all.
void ReportDataIOError(const TIWAppForm* form);

}  // namespace mardelle
