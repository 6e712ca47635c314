#include "designer/preview/preview_commands.h"

#include "core/component.h"
#include "designer/preview/prompts.h"

namespace mardelle {

namespace {
bool StartsNoCase(const std::string& s, const std::string& prefix) {
  return s.size() > prefix.size() && SameTextNoCase(s.substr(0, prefix.size()), prefix);
}
}  // namespace

bool IsLaunchableUrl(const std::string& url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ') return false;
  return StartsNoCase(url, "http://") || StartsNoCase(url, "https://");
}

void PreviewStandAlone(const std::string& serverUrl, PreviewPages& pages, Prompts& prompts, UrlOpener& opener) {
  if (serverUrl.empty()) {
    prompts.Show("The Server is Stopped, Start the Server First, and Try Again", "Server Information",
                 PromptIcon::Information);
    return;
  }
  if (!pages.HasSelectedPage()) return;
  if (!pages.SelectedIsDefault()) {
    PromptAnswer answer = prompts.AskYesNoCancel("Set Current Page Default?", "Confirm");
    if (answer == PromptAnswer::Cancel) return;
    if (answer == PromptAnswer::Yes && !pages.MakeSelectedDefault()) return;
  }
  if (pages.Modified()) {
    PromptAnswer answer = prompts.AskYesNoCancel("Save Changes to File?", "Confirm");
    if (answer == PromptAnswer::Cancel) return;
    // The browser opens whatever the save's outcome: it shows the saved page.
    if (answer == PromptAnswer::Yes) pages.Save();
  }
  opener.Open(serverUrl);
}

void PreviewByOtherServer(const std::string& launchUrl, PreviewPages& pages, Prompts& prompts, UrlOpener& opener) {
  if (!pages.HasSelectedPage()) return;
  if (!IsLaunchableUrl(launchUrl)) {
    prompts.Show("Invalid launch URL, see server settings for more information", "Preview",
                 PromptIcon::Information);
    return;
  }
  if (!pages.SelectedIsDefault()) {
    PromptAnswer answer = prompts.AskYesNoCancel("Set current page default?", "Confirm");
    if (answer == PromptAnswer::Cancel) return;
    if (answer == PromptAnswer::Yes && !pages.MakeSelectedDefault()) return;
  }
  if (pages.Modified()) {
    PromptAnswer answer = prompts.AskYesNoCancel("Save Changes to file?", "Confirm");
    if (answer == PromptAnswer::Cancel) return;
    if (answer == PromptAnswer::Yes && !pages.Save()) return;
  }
  opener.Open(launchUrl);
}

}  // namespace mardelle
