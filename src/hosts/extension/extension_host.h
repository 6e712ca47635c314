#pragma once
// A small web server of our own for extension libraries: it loads one with
// dlopen and serves loopback HTTP through its entry points, one control
// block per request.
#include <memory>
#include <string>

#include "hosts/extension/extension_interface.h"

namespace mardelle {

class ExtensionHost {
 public:
  // Loads the library and calls its GetExtensionVersion; throws
  // std::runtime_error when it cannot be loaded or lacks an entry point.
  // A library whose GetExtensionVersion refuses is kept, and every request
  // is answered with 500, as the library did not start.
  explicit ExtensionHost(const std::string& libraryPath);
  // Stops serving, then calls TerminateExtension and unloads the library.
  ~ExtensionHost();
  ExtensionHost(const ExtensionHost&) = delete;
  ExtensionHost& operator=(const ExtensionHost&) = delete;

  bool ExtensionStarted() const { return started_; }
  // Listens on address and port (0: any free port) on a thread of its own;
  // throws std::runtime_error when it cannot bind.
  void Start(const std::string& address, int port);
  void Stop();
  int Port() const { return port_; }

 private:
  struct Listener;
  void* library_ = nullptr;
  GetExtensionVersionFunction getVersion_ = nullptr;
  HttpExtensionProcFunction proc_ = nullptr;
  TerminateExtensionFunction terminate_ = nullptr;
  bool started_ = false;
  int port_ = 0;
  std::unique_ptr<Listener> listener_;
};

}  // namespace mardelle
