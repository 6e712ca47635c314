#pragma once
// The page form of a browser session: created by the framework for each
// session, it loads the default page of the pages directory.
#include <memory>
#include <string>
#include <vector>

#include "web/web_server.h"

namespace mardelle {

class TIWAppForm;
class TIWApplication;
class TMainWebForm;
struct ProgramFolders;
struct RuntimeContext;

// The form's creation handler: reads PagesDir from the program's settings
// file and the default page's name from DefaultPage.ini, and loads that page.
void IWAppFormCreate(TMainWebForm& form, const ProgramFolders& folders);

// The pages folder and default page a new session starts on, with a warning
// for each that is not set or not there (for the server's start-up lines).
struct StartPageCheck {
  std::string pagesDir;
  std::string defaultPage;
  std::vector<std::string> warnings;
};
StartPageCheck CheckStartPage(const ProgramFolders& folders);

// The framework's factory for a session's page form; the forms get the
// context's page part and start from its folders and start-page cache, so
// the context must outlive them.
FormFactory SessionPageForms(const RuntimeContext& context);

}  // namespace mardelle
