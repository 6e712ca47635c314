#pragma once
// What is shown of the selection, and selecting one object by its name.
#include <string>

namespace mardelle {

class TMainWebForm;

// Reports that what is shown of the selection follows it now: the views
// show the one selected object, or the page when none or several are.
void ShowSelection(TMainWebForm& page);

// Selects exactly the object of this name (letter case counts) and clears
// every other object's selection mark; the page is not marked modified.
void SelectObjectByName(TMainWebForm& page, const std::string& name);

}  // namespace mardelle
