#pragma once
// Real web servers for the module tests: Apache httpd with MardDSO from a
// generated configuration, or our extension host with MardIIS, each run from
// a copy of its program in a temporary folder (so its ".err" file lands
// there) and stopped, with its children, when the test ends.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>

#include "http_fixture.h"

namespace mardelle::test {

enum class HostKind { Apache, Extension };

std::string ReadText(const std::filesystem::path& p);
void WriteText(const std::filesystem::path& p, const std::string& text);

class HostProcess {
 public:
  // dir must exist; it is made readable and writable for the server's user.
  HostProcess(HostKind kind, std::filesystem::path dir);
  ~HostProcess();  // stops
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  std::string Module;  // the library to load; the built module by default
  std::string Mpm = "event";  // Apache only
  std::string Location = "/";  // Apache only: where the handler is set
  std::string Address = "127.0.0.1";  // Apache only: the loopback address it listens on
  int WantedPort = 0;  // the port to serve on; 0 picks a free one
  std::map<std::string, std::string> Env;  // added to the server's environment

  // Starts and waits until the port answers; false when it never does.
  bool Start();
  // Apache's graceful restart; waits until it answers again.
  bool GracefulRestart();
  void Stop();
  int Port() const { return port_; }
  // The process that serves the requests: Apache's child, or the extension
  // host itself; -1 when there is none.
  pid_t ServingPid() const;
  // The server's error log (Apache) or its output (the extension host).
  std::string Log() const;
  // The host program's ".err" file, "" when there is none.
  std::string ErrFile() const;

 private:
  bool WaitUntilServing();
  HostKind kind_;
  std::filesystem::path dir_, program_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace mardelle::test
