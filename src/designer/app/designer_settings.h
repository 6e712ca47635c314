#pragma once
// The designer's view of the server settings file: written with the default
// text on the first start, then only read.
#include <string>
#include <vector>

namespace mardelle {

// The default settings text, one string per line (17 lines).
std::vector<std::string> DefaultSettingsLines(const std::string& appDir, const std::string& hostName);

// The keys the designer itself reads; empty when a key is missing.
struct DesignerSettings {
  std::string PagesDir;
  std::string DeploymentPath;
  std::string LaunchURL;
};

struct SettingsStart {
  DesignerSettings values;
  bool created = false;  // the file was missing and has been written
  std::string error;     // why the file could not be written or read; empty when it could
};

// Writes the default text to path when no file is there (an existing file is
// never touched), then reads the designer's keys from it.
SettingsStart StartSettings(const std::string& path, const std::string& appDir, const std::string& hostName);
// The same for the settings file of systemDir, which a first start on a new
// system folder creates (with its parents) first.
SettingsStart StartSettingsIn(const std::string& systemDir, const std::string& appDir, const std::string& hostName);

// This machine's host name ("localhost" when it has none).
std::string LocalHostName();

}  // namespace mardelle
