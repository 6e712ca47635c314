#pragma once
// The preview server's state and session count as the status bar shows them.
// Sessions start and end on the server's threads; the text is always set on
// the window's thread, through the poster the window installs.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace mardelle {

std::string ServerStateText(int32_t port);  // port < 0: stopped
extern const char* const kServerStartingText;
std::string ActiveSessionsText(int count);

class ServerStatus {
 public:
  // Runs a call later on the window's thread.
  using Poster = std::function<void(std::function<void()>)>;
  // Receives a new text for the state panel or the sessions panel.
  using TextSink = std::function<void(const std::string&)>;

  ServerStatus(Poster post, TextSink stateText, TextSink sessionsText);

  // From any thread.
  void SessionStarted();
  void SessionClosed();
  int ActiveSessions() const { return sessions_.load(); }

  // On the window's thread.
  void SetStarting();
  void SetServerState(int32_t port);
  int32_t ServerPort() const { return port_; }

 private:
  void PostSessionsText();

  Poster post_;
  TextSink stateText_, sessionsText_;
  std::atomic<int> sessions_{0};
  int32_t port_ = -1;
};

}  // namespace mardelle
