#pragma once
// Server programs of a test: each a stand-alone server's context over a
// system folder of the test's own, as a program's entry makes it from the
// environment, and its controller.
#include <string>

#include "core/program_folders.h"
#include "runtime/runtime_context.h"
#include "runtime/server_controller.h"
#include "runtime/session_page_form.h"

namespace mardelle::test {

// The context of tests that read no settings or data links: its system
// folder does not exist.
inline RuntimeContext& ServerContext() {
  static RuntimeContext context(HostMode::Standalone, ProgramFolders("/nonexistent/mardelle-test"));
  return context;
}

// A stand-alone server program over systemDir: the context first, freed last.
struct ServerProgram {
  explicit ServerProgram(const std::string& systemDir, HostMode mode = HostMode::Standalone,
                         DesignerServerEvents* events = nullptr)
      : context(mode, ProgramFolders(systemDir), events), controller(context) {}
  RuntimeContext context;
  TIWServerController controller;
  // The program's page form factory.
  FormFactory Forms() const { return SessionPageForms(context); }
};

}  // namespace mardelle::test
