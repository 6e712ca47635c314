#pragma once
// The connection a wizard works on: the one selected object of the page,
// which must be a database connection.
#include <string>

namespace mardelle {

class TMainWebForm;
class WebDBConnection;

inline const std::string kSelectOneConnectionMsg = "Select One DBConnection Component First";

// Walks the page's objects in component order and clears their selection
// marks on the way; a second selected object stops the walk, so it and those
// after it keep their marks. Returns the connection, or none (the caller shows
// kSelectOneConnectionMsg).
WebDBConnection* ChooseWizardConnection(TMainWebForm& page);

}  // namespace mardelle
