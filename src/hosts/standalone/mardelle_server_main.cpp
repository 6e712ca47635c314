// The stand-alone page server: serves the pages directory named in the
// settings file until it is interrupted.
#include <cstdio>
#include <exception>
#include <iostream>

#include "core/paths.h"
#include "core/server_log.h"
#include "hosts/standalone/descriptor_limit.h"
#include "hosts/standalone/standalone_host.h"
#include "hosts/stop_signals.h"
#include "model/run_mode.h"
#include "runtime/host_mode.h"
#include "runtime/server_controller.h"
#include "runtime/session_page_form.h"
#include "web/listen_socket.h"
#include "web/web_server.h"

using namespace mardelle;

int main() {
  // Served pages report to their sessions, never to a window.
  RunningInServer = true;
  ServerHostMode = 0;

  StopSignals stop;
  stop.Block();

  // Every connection takes a descriptor: the server takes all it may.
  ServerLog(DescriptorLimitText(RaiseDescriptorLimit()));

  try {
    TIWServerController controller;
    controller.OnCreate();
    WebServer server(controller, CreateSessionPageForm);
    server.FilesDir = JoinPath(SystemDirectory(), "files");
    server.StartTimeoutThread();
    StandaloneHost host(server);
    host.Start(JoinPath(SystemDirectory(), "MardServer.crt"), JoinPath(SystemDirectory(), "MardServer.key"));
    std::cout << "Mardelle server listening on " << ListeningText(host.Address(), host.Port(), "http") << std::endl;
    if (host.SslPort() > 0)
      std::cout << "Mardelle server listening on " << ListeningText(host.Address(), host.SslPort(), "https")
                << std::endl;
    stop.Wait();
    host.Stop();
    server.StopTimeoutThread();
    server.EndAllSessions();
    controller.OnDestroy();
  } catch (const std::exception& e) {
    std::cerr << "mardelle-server: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
