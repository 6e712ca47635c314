#include "designer/preview/deployment.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/atomic_file.h"
#include "core/paths.h"
#include "designer/user_prompts.h"

namespace mardelle {

namespace fs = std::filesystem;

const std::vector<std::string>& DeployedModuleNames() {
  static const std::vector<std::string> names{"MardIIS.so", "MardDSO.so"};
  return names;
}

bool ListDeployableFiles(const std::string& folder, std::vector<std::string>& names) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  names.clear();
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return false;
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return true;
}

namespace {

// Copies through a temporary file beside the target, so a target that is
// the source itself (deploying into the designer's own folder, or through a
// link to it) is never truncated, and a failed copy leaves the old target.
bool CopyFileSafely(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return true;
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  try {
    WriteFileAtomic(to, bytes);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace

bool Deploy(const DeploymentSource& source, const std::function<bool()>& offerSave, UserPrompts& prompts) {
  if (!IsDirectory(source.deploymentPath)) {
    prompts.Tell("Invalid deployment path, see server settings for more information", "Deploy",
                 PromptIcon::Information);
    return false;
  }
  if (!offerSave()) return false;
  const std::string targetFiles = JoinPath(source.deploymentPath, "files");
  if (!IsDirectory(targetFiles)) {
    std::error_code ec;
    fs::create_directories(targetFiles, ec);
    if (ec || !IsDirectory(targetFiles)) {
      prompts.Tell("Create files directories error, deployment failed", "Deploy", PromptIcon::Error);
      return false;
    }
  }
  const std::string sourceFiles = JoinPath(source.appDir, "files");
  std::vector<std::string> names;
  if (!ListDeployableFiles(sourceFiles, names)) {
    prompts.Tell("Load files error", "Error", PromptIcon::Information);
    return false;
  }
  for (const std::string& name : names) {
    if (!CopyFileSafely(JoinPath(sourceFiles, name), JoinPath(targetFiles, name))) {
      prompts.Tell("Copy files error", "Error", PromptIcon::Information);
      return false;
    }
  }
  for (const std::string& module : DeployedModuleNames()) {
    const std::string target = JoinPath(source.deploymentPath, module);
    std::error_code ec;
    // An existing module is never replaced: a web server may have it loaded.
    if (fs::exists(target, ec) || fs::is_symlink(target, ec)) continue;
    if (!CopyFileSafely(JoinPath(source.appDir, module), target)) {
      prompts.Tell("Copy files error", "Error", PromptIcon::Information);
      return false;
    }
  }
  prompts.Tell("Deployment finished", "Deploy", PromptIcon::Information);
  return true;
}

}  // namespace mardelle
