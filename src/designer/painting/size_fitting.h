#pragma once
// The sizes the surface gives some objects: a list and a radio group fit
// their lines, a timer is as large as its icon. Run before painting; it
// changes those sizes only and leaves the page's modified flag alone.
namespace mardelle {

class TMainWebForm;

void FitObjectSizes(TMainWebForm& page);

}  // namespace mardelle
