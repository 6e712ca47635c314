#pragma once
// Hands an address to the desktop: the browser, the mail program, the help page.
#include <string>

namespace mardelle::designer {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens an http, https or mailto address; false when refused or failed.
  virtual bool OpenAddress(const std::string& url) = 0;
  // Opens a local file (the help page) in its viewer.
  virtual bool OpenLocalFile(const std::string& path) = 0;
};

}  // namespace mardelle::designer
