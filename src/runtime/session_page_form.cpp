#include "runtime/session_page_form.h"

#include <string>

#include "core/paths.h"
#include "core/settings_file.h"
#include "model/data_io_error.h"
#include "model/main_web_form.h"
#include "runtime/runtime_context.h"
#include "runtime/shared_start_page.h"

namespace mardelle {

namespace {

// The pages folder the settings name and the first line of its
// DefaultPage.ini, as far as they are there.
struct StartPage {
  bool settingsRead = false;
  std::string pagesDir;
  bool iniRead = false;
  std::string page;
};

StartPage FindStartPage() {
  StartPage start;
  auto settings = ReadFileLines(SettingsFilePath());
  if (!settings) return start;
  start.settingsRead = true;
  start.pagesDir = LookupSetting(*settings, "PagesDir");
  if (start.pagesDir.empty()) return start;
  auto lines = ReadFileLines(JoinPath(start.pagesDir, "DefaultPage.ini"));
  start.iniRead = lines.has_value();
  if (lines && !lines->empty()) start.page = (*lines)[0];
  return start;
}

}  // namespace

void IWAppFormCreate(TMainWebForm& form) {
  form.Permission = -1;
  form.ReservedText.clear();
  StartPage start = FindStartPage();
  if (start.pagesDir.empty()) return;
  form.PagesDir = start.pagesDir;
  if (start.page.empty()) return;
  // A page name never leads out of the pages directory.
  if (IsPlainFileName(start.page))
    form.LoadPageFile(JoinPath(start.pagesDir, start.page));
  else
    ReportDataIOError(&form, "DefaultPage.ini names \"" + start.page + "\", which is not a file of the pages folder");
  form.Modified = false;
}

StartPageCheck CheckStartPage() {
  StartPage start = FindStartPage();
  StartPageCheck check;
  check.pagesDir = start.pagesDir;
  check.defaultPage = start.page;
  const char* const empty = ": sessions start on an empty page";
  if (start.pagesDir.empty()) {
    if (start.settingsRead) check.warnings.push_back(std::string("the settings name no PagesDir") + empty);
  } else if (!DirectoryExists(start.pagesDir)) {
    check.warnings.push_back("the pages folder " + start.pagesDir + " does not exist" + empty);
  } else if (!start.iniRead) {
    check.warnings.push_back(JoinPath(start.pagesDir, "DefaultPage.ini") + " does not exist" + empty);
  } else if (start.page.empty()) {
    check.warnings.push_back(JoinPath(start.pagesDir, "DefaultPage.ini") + " names no page" + empty);
  } else if (!IsPlainFileName(start.page)) {
    check.warnings.push_back("DefaultPage.ini names \"" + start.page +
                             "\", which is not a file of the pages folder: sessions get \"Data IO Error\"");
  } else if (!FileExists(JoinPath(start.pagesDir, start.page))) {
    check.warnings.push_back("the default page " + JoinPath(start.pagesDir, start.page) +
                             " does not exist: sessions get \"Data IO Error\"");
  }
  return check;
}

FormFactory SessionPageForms(const RuntimeContext& context) {
  const PageModelContext* pages = &context.Pages;
  return [pages](TIWApplication& session) -> std::unique_ptr<TIWAppForm> {
    auto form = std::make_unique<TMainWebForm>(&session, pages);
    form->OnCreate = [](TIWAppForm& f) { IWAppFormCreate(static_cast<TMainWebForm&>(f)); };
    form->SharedStart = [pages](TIWApplication&) -> std::shared_ptr<const SharedForm> {
      StartPage start = FindStartPage();
      if (start.pagesDir.empty() || start.page.empty() || !IsPlainFileName(start.page)) return nullptr;
      return SharedStartPage(pages, start.pagesDir, JoinPath(start.pagesDir, start.page));
    };
    return form;
  };
}

}  // namespace mardelle
