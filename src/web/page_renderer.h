#pragma once
// Renders a session's form as one HTML page with its controls absolutely
// positioned, and records which controls the next post may touch.
#include <string>
#include <vector>

namespace mardelle {

class TIWAppForm;
class TIWApplication;

struct RenderOptions {
  std::string prefix;                  // the address the application is served under ("" or "/app")
  std::string postUrl;                 // where the form posts when the page names no action
  std::vector<std::string> alerts;     // shown as alerts once the page has loaded
  std::string errorWindowText;         // an error shown in a new window
  std::string errorBannerText;         // an error shown in a frame above the page
};

std::string RenderPage(const TIWAppForm& form, TIWApplication& session, const RenderOptions& options);

// A page of its own for a message (an error or an ended session), with a link onward.
std::string RenderMessagePage(const std::string& title, const std::string& text,
                              const std::string& linkUrl, const std::string& linkText);

// The small script every page loads from <prefix>/mardelle.js.
const std::string& ClientScript();

}  // namespace mardelle
