#include "designer/preview/preview_commands.h"

#include "core/component.h"
#include "designer/url_opener.h"
#include "designer/user_prompts.h"

namespace mardelle {

namespace {
PromptAnswer AskYesNoCancel(UserPrompts& prompts, const char* text) {
  return prompts.Ask(text, "Confirm", PromptButtons::YesNoCancel, PromptIcon::Question);
}

// The desktop opens the browser; when it says it cannot, the user gets the
// address to open by hand.
void OpenInBrowser(const std::string& url, UserPrompts& prompts, UrlOpener& opener) {
  if (!opener.OpenAddress(url)) prompts.Tell(NotOpenedText(url, false), "Preview", PromptIcon::Warning);
}

bool StartsNoCase(const std::string& s, const std::string& prefix) {
  return s.size() > prefix.size() && SameTextNoCase(s.substr(0, prefix.size()), prefix);
}
}  // namespace

bool IsLaunchableUrl(const std::string& url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ') return false;
  return StartsNoCase(url, "http://") || StartsNoCase(url, "https://");
}

void PreviewStandAlone(const std::string& serverUrl, PreviewPages& pages, UserPrompts& prompts, UrlOpener& opener) {
  if (serverUrl.empty()) {
    prompts.Tell("The Server is Stopped, Start the Server First, and Try Again", "Server Information",
                 PromptIcon::Information);
    return;
  }
  if (!pages.HasSelectedPage()) return;
  if (!pages.SelectedIsDefault()) {
    PromptAnswer answer = AskYesNoCancel(prompts, "Set Current Page Default?");
    if (answer == PromptAnswer::Cancel) return;
    if (answer == PromptAnswer::Yes && !pages.MakeSelectedDefault()) return;
  }
  if (pages.Modified()) {
    PromptAnswer answer = AskYesNoCancel(prompts, "Save Changes to File?");
    if (answer == PromptAnswer::Cancel) return;
    // The browser opens whatever the save's outcome: it shows the saved page.
    if (answer == PromptAnswer::Yes) pages.Save();
  }
  OpenInBrowser(serverUrl, prompts, opener);
}

void PreviewByOtherServer(const std::string& launchUrl, PreviewPages& pages, UserPrompts& prompts, UrlOpener& opener) {
  if (!pages.HasSelectedPage()) return;
  if (!IsLaunchableUrl(launchUrl)) {
    prompts.Tell("Invalid launch URL, see server settings for more information", "Preview",
                 PromptIcon::Information);
    return;
  }
  if (!pages.SelectedIsDefault()) {
    PromptAnswer answer = AskYesNoCancel(prompts, "Set current page default?");
    if (answer == PromptAnswer::Cancel) return;
    if (answer == PromptAnswer::Yes && !pages.MakeSelectedDefault()) return;
  }
  if (!pages.OfferSave()) return;
  OpenInBrowser(launchUrl, prompts, opener);
}

}  // namespace mardelle
