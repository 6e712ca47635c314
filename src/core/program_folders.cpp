#include "core/program_folders.h"

#include <cstdlib>

#include "core/paths.h"

namespace mardelle {

ProgramFolders::ProgramFolders(std::string systemDir) : System(systemDir.empty() ? "/etc/mardelle" : std::move(systemDir)) {
  while (System.size() > 1 && System.back() == '/') System.pop_back();
  SettingsFile = JoinPath(System, "MardServer.ini");
  Files = JoinPath(System, "files");
  DataLinks = JoinPath(System, "datalinks");
}

ProgramFolders ProgramFolders::FromEnvironment() {
  const char* env = std::getenv("MARDELLE_SYSTEM_DIR");
  return ProgramFolders(env ? env : "");
}

}  // namespace mardelle
