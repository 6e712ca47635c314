#pragma once
// The folders a program works in, made once at its entry and carried in its
// context: nothing below the entry reads the environment, so two programs
// with different folders can live in one process.
#include <string>

namespace mardelle {

struct ProgramFolders {
  // The folders of the system folder systemDir (trailing "/" dropped; empty:
  // /etc/mardelle).
  explicit ProgramFolders(std::string systemDir);
  // $MARDELLE_SYSTEM_DIR when set and not empty, else /etc/mardelle. Only a
  // program's entry calls it.
  static ProgramFolders FromEnvironment();

  std::string System;        // no trailing "/"
  std::string SettingsFile;  // System/MardServer.ini
  std::string Files;         // System/files: what pages name by file name
  std::string DataLinks;     // System/datalinks: the "FILE NAME=" data link files
};

}  // namespace mardelle
