#pragma once
// A server program's stop: SIGINT and SIGTERM are blocked in every thread
// started after Block(), so only Wait() receives them.
#include <csignal>

namespace mardelle {

class StopSignals {
 public:
  // Call before any thread is started.
  void Block();
  // Returns when SIGINT or SIGTERM arrives.
  void Wait();

 private:
  sigset_t signals_{};
};

}  // namespace mardelle
