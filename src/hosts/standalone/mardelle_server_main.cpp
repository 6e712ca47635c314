// The stand-alone page server: serves the pages directory named in the
// settings file until it is interrupted.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

#include "core/paths.h"
#include "hosts/standalone/standalone_host.h"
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

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Every thread started from here on leaves these signals to sigwait below.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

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
    int sig = 0;
    sigwait(&stopSignals, &sig);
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
