#pragma once
// The desktop's own handlers of addresses (QDesktopServices).
#include "designer/url_opener.h"

namespace mardelle::designer {

class DesktopUrlOpener : public UrlOpener {
 public:
  bool OpenAddress(const std::string& url) override;
  bool OpenLocalFile(const std::string& path) override;
};

}  // namespace mardelle::designer
