#include "designer/app/designer_settings.h"

#include <climits>
#include <exception>
#include <unistd.h>

#include "core/atomic_file.h"
#include "core/pages_folder.h"
#include "core/paths.h"
#include "core/settings_file.h"
#include "core/text_lines.h"

namespace mardelle {

std::vector<std::string> DefaultSettingsLines(const std::string& appDir, const std::string& hostName) {
  return {
      "AppName=Mardelle",
      "Description=Mardelle Server Application",
      "SessionTimeout=10",
      "SessionTrackingMethod=URL",
      "BoundIP=",
      "ExecCmd=",
      "HistoryEnabled=False",
      "StartCmd=",
      DefaultPagesDirLine(appDir),
      "",
      "Port=8000",
      "",
      "LaunchURL for preview:",
      // Where the Apache module serves the pages by default.
      "LaunchURL=http://" + hostName + "/",
      "",
      "DeploymentPath for deployment",
      "DeploymentPath=/usr/lib/mardelle",
  };
}

SettingsStart StartSettings(const std::string& path, const std::string& appDir, const std::string& hostName) {
  SettingsStart result;
  if (!FileExists(path)) {
    try {
      WriteFileAtomic(path, JoinLinesCrLf(DefaultSettingsLines(appDir, hostName)));
      result.created = true;
    } catch (const std::exception& e) {
      result.error = e.what();
      return result;
    }
  }
  auto lines = ReadFileLines(path);
  if (!lines) {
    result.error = "Cannot read \"" + path + "\"";
    return result;
  }
  result.values.PagesDir = PagesDirOf(*lines);
  result.values.DeploymentPath = LookupSetting(*lines, "DeploymentPath");
  result.values.LaunchURL = LookupSetting(*lines, "LaunchURL");
  return result;
}

SettingsStart StartSettingsIn(const std::string& systemDir, const std::string& appDir, const std::string& hostName) {
  const std::string why = MakeFolders(systemDir);
  if (!why.empty()) {
    SettingsStart result;
    result.error = "The system folder \"" + systemDir + "\" cannot be created: " + why;
    return result;
  }
  return StartSettings(JoinPath(systemDir, "MardServer.ini"), appDir, hostName);
}

std::string LocalHostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

}  // namespace mardelle
