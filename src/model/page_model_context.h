#pragma once
// What a program tells its page forms about itself. The program makes it at
// start and hands it to every page form it creates; the model keeps no copy.
#include <array>
#include <functional>
#include <string>

#include "model/page_handlers.h"

namespace mardelle {

class ConnectionPool;

// Shows a message box with text and caption.
using MessageBoxFunction = std::function<void(const std::string& text, const std::string& caption)>;

struct PageModelContext {
  // True in the servers, false in the designer.
  bool RunningInServer = false;
  // The designer's application object; none in the servers.
  void* HostApplication = nullptr;
  // The designer's message box; none in the servers.
  MessageBoxFunction DesignerMessageBox;
  // What the page objects' bound handlers do; the runtime fills them in.
  PageHandlerTable PageHandlers;
  // The pool the page's data objects borrow connections from; none: each
  // data object keeps its own.
  ConnectionPool* Pool = nullptr;

  // Calls the message box, if any.
  void ShowDesignerMessageBox(const std::string& text, const std::string& caption) const;
};

// The context of a form made without one: not in a server, no designer, no handlers.
const PageModelContext& NoPageModelContext();

}  // namespace mardelle
