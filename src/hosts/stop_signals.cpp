#include "hosts/stop_signals.h"

#include <pthread.h>

namespace mardelle {

void StopSignals::Block() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

void StopSignals::Wait() {
  int sig = 0;
  sigwait(&signals_, &sig);
}

}  // namespace mardelle
