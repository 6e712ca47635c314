// mardelle-extension-host LIBRARY [PORT]: serves an extension library on
// loopback until it is interrupted. Port 0 or none picks a free port.
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "hosts/extension/extension_host.h"
#include "web/listen_socket.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: mardelle-extension-host LIBRARY [PORT]" << std::endl;
    return 2;
  }
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  try {
    mardelle::ExtensionHost host(argv[1]);
    if (!host.ExtensionStarted())
      std::cerr << "mardelle-extension-host: the extension did not start; every request gets 500" << std::endl;
    host.Start("127.0.0.1", argc == 3 ? std::atoi(argv[2]) : 0);
    std::cout << "Extension host listening on " << mardelle::ListeningText("127.0.0.1", host.Port(), "http")
              << std::endl;
    int sig = 0;
    sigwait(&stopSignals, &sig);
  } catch (const std::exception& e) {
    std::cerr << "mardelle-extension-host: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
