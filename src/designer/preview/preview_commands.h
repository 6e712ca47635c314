#pragma once
// The two preview commands: the pages in the designer's own preview server,
// or at the launch address of another web server. Both offer first to make
// the selected page the default and to save it, since a new session starts
// on the saved default page.
#include <cstdint>
#include <string>

namespace mardelle {

class UrlOpener;
class UserPrompts;

// What the preview commands need of the page list and the open page.
class PreviewPages {
 public:
  virtual ~PreviewPages() = default;
  virtual bool HasSelectedPage() const = 0;
  virtual bool SelectedIsDefault() const = 0;
  // Writes the default page file and moves the default mark; false when
  // that failed (the failure has been shown).
  virtual bool MakeSelectedDefault() = 0;
  virtual bool Modified() const = 0;
  // Saves the open page; false when that failed (the failure has been shown).
  virtual bool Save() = 0;
  // Asks whether to save a modified page ("Save Changes to file?"); false
  // when the command is to stop (Cancel, or a failed save).
  virtual bool OfferSave() = 0;
};

// True for an address the designer hands to the browser: http or https.
bool IsLaunchableUrl(const std::string& url);

// Preview in the designer's own server; serverUrl is empty while it is not running.
void PreviewStandAlone(const std::string& serverUrl, PreviewPages& pages, UserPrompts& prompts, UrlOpener& opener);
// Preview through another web server at launchUrl.
void PreviewByOtherServer(const std::string& launchUrl, PreviewPages& pages, UserPrompts& prompts, UrlOpener& opener);

}  // namespace mardelle
