#pragma once
#include <string>

namespace mardelle {

class TIWAppForm;

// Tells of a page stream failure: as an alert to the page form's session in a
// server, as a message box in the designer, otherwise not at all. In a server
// the log gets detail too: which file, at which offset, what failed.
void ReportDataIOError(const TIWAppForm* form, const std::string& detail = {});

}  // namespace mardelle
