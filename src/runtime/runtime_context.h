#pragma once
// The context of one program that runs the page runtime (the stand-alone
// server, a module, the designer's preview server). The program makes it at
// start and hands it to its server controller and its page forms; two
// programs' contexts may live in one process.
#include <cstdint>

#include "core/program_folders.h"
#include "data/provider.h"
#include "model/page_model_context.h"
#include "runtime/shared_start_page.h"
#include "runtime/upload_store.h"

namespace mardelle {

// Which program runs the page runtime.
enum class HostMode : uint8_t { Designer, Extension, Apache, Standalone };

// What the designer's main window learns from its preview server. The calls
// come from request and timeout threads.
class DesignerServerEvents {
 public:
  virtual ~DesignerServerEvents() = default;
  virtual void SetServerState(int32_t port) = 0;
  virtual void SessionStarted() = 0;
  virtual void SessionClosed() = 0;
};

struct RuntimeContext {
  // Pages report to their sessions and page objects call the runtime's
  // handlers; the program works in folders.
  RuntimeContext(HostMode hostMode, ProgramFolders folders, DesignerServerEvents* events = nullptr);
  RuntimeContext(const RuntimeContext&) = delete;
  RuntimeContext& operator=(const RuntimeContext&) = delete;

  // The program's system folder, settings file, files and data links.
  const ProgramFolders Folders;
  // The program's own connections, shared by its sessions; data links come from Folders.
  ConnectionPool Pool;
  HostMode ServerHostMode;
  // Told of the port and the sessions when ServerHostMode is Designer; must outlive the server.
  DesignerServerEvents* DesignerEvents;
  // Handed to every page form of the program.
  PageModelContext Pages;
  // The program's caches, ended with it. Declared after Pages: the kept
  // start pages point to it.
  SharedStartPages StartPages;
  ClearedUploadFolders UploadFolders;
};

}  // namespace mardelle
