#pragma once
// Copies what a web server needs into the deployment folder: every file of
// the designer's "files" folder, and each server module not there yet.
#include <string>
#include <vector>

namespace mardelle {

class Prompts;

// The server modules this platform builds, in the order they are deployed.
const std::vector<std::string>& DeployedModuleNames();

struct DeploymentSource {
  std::string appDir;          // holds "files" and the module files
  std::string deploymentPath;  // the settings' DeploymentPath
};

// What the deployment needs of the open page.
class DeploymentPage {
 public:
  virtual ~DeploymentPage() = default;
  virtual bool Modified() const = 0;
  // Saves the page into the pages folder; false when that failed (the
  // failure has been shown).
  virtual bool Save() = 0;
};

// Runs the deployment, telling the user every outcome; true when it finished.
bool Deploy(const DeploymentSource& source, DeploymentPage& page, Prompts& prompts);

// The regular, non-hidden files of a folder, sorted by name; false when the
// folder cannot be listed.
bool ListDeployableFiles(const std::string& folder, std::vector<std::string>& names);

}  // namespace mardelle
