#pragma once
// Hands an address to the desktop: the browser, the mail program, the help page.
#include <string>

namespace mardelle {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens an http, https or mailto address; false when refused or failed.
  virtual bool OpenAddress(const std::string& url) = 0;
  // Opens a local file (the help page) in its viewer.
  virtual bool OpenLocalFile(const std::string& path) = 0;
};

// What the user is told when the desktop could not open target, an address
// or (isFile) a local file, with why when it is known: the target to open by
// hand.
inline std::string NotOpenedText(const std::string& target, bool isFile, const std::string& why = {}) {
  std::string text = isFile ? "The desktop could not open the file" : "The desktop could not open the address";
  if (!why.empty()) text += " (" + why + ")";
  const char* how = isFile                             ? "Open it by hand:\n"
                    : target.rfind("mailto:", 0) == 0 ? "Write to it by hand from a mail program:\n"
                                                      : "Open it by hand in a browser:\n";
  return text + ".\n\n" + how + target;
}

}  // namespace mardelle
