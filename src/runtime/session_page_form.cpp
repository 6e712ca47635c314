#include "runtime/session_page_form.h"

#include "core/paths.h"
#include "core/settings_file.h"
#include "model/data_io_error.h"
#include "model/main_web_form.h"

namespace mardelle {

void IWAppFormCreate(TMainWebForm& form) {
  form.Permission = -1;
  form.ReservedText.clear();
  auto settings = ReadFileLines(SettingsFilePath());
  if (!settings) return;
  std::string pagesDir = LookupSetting(*settings, "PagesDir");
  if (pagesDir.empty()) return;
  form.PagesDir = pagesDir;
  auto lines = ReadFileLines(JoinPath(pagesDir, "DefaultPage.ini"));
  if (!lines || lines->empty() || (*lines)[0].empty()) return;
  const std::string& page = (*lines)[0];
  // A page name never leads out of the pages directory.
  if (IsPlainFileName(page))
    form.LoadPageFile(JoinPath(pagesDir, page));
  else
    ReportDataIOError(&form);
  form.Modified = false;
}

std::unique_ptr<TIWAppForm> CreateSessionPageForm(TIWApplication& session) {
  auto form = std::make_unique<TMainWebForm>(&session);
  form->OnCreate = [](TIWAppForm& f) { IWAppFormCreate(static_cast<TMainWebForm&>(f)); };
  return form;
}

}  // namespace mardelle
