#pragma once
// The desktop's own handlers of addresses: xdg-open where it is installed,
// otherwise whatever QDesktopServices finds.
#include <QObject>

#include "designer/url_opener.h"

namespace mardelle {

class UserPrompts;

class DesktopUrlOpener : public UrlOpener {
 public:
  // xdg-open reports a browser that cannot start only when it ends, after
  // the command has returned: prompts then tells the user, with the address.
  explicit DesktopUrlOpener(UserPrompts& prompts);
  ~DesktopUrlOpener() override;
  bool OpenAddress(const std::string& url) override;
  bool OpenLocalFile(const std::string& path) override;
  // How many xdg-open processes have not ended yet.
  int LaunchersRunning() const;

 private:
  bool Open(const QString& argument, const std::string& target, bool isFile);

  UserPrompts& prompts_;
  QObject launchers_;  // the xdg-open processes still running
};

// Why xdg-open failed, from how it ended.
std::string LauncherFailure(int exitCode, bool crashed);

}  // namespace mardelle
