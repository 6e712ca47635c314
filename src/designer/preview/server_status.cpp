#include "designer/preview/server_status.h"

namespace mardelle {

const char* const kServerStartingText = " The Server is Starting.....";

std::string ServerStateText(int32_t port) {
  if (port < 0) return " The Server is Stopped";
  return " The Server is Running, Port: " + std::to_string(port);
}

std::string ActiveSessionsText(int count) { return " Active Sessions: " + std::to_string(count); }

ServerStatus::ServerStatus(Poster post, TextSink stateText, TextSink sessionsText)
    : post_(std::move(post)), stateText_(std::move(stateText)), sessionsText_(std::move(sessionsText)) {}

void ServerStatus::SessionStarted() {
  sessions_.fetch_add(1);
  PostSessionsText();
}

void ServerStatus::SessionClosed() {
  sessions_.fetch_sub(1);
  PostSessionsText();
}

void ServerStatus::PostSessionsText() {
  // The count is read when the text is set, not when the change was made, so
  // texts posted out of order still end on the current count.
  post_([this] { sessionsText_(ActiveSessionsText(sessions_.load())); });
}

void ServerStatus::SetStarting() { stateText_(kServerStartingText); }

void ServerStatus::SetServerState(int32_t port) {
  port_ = port;
  stateText_(ServerStateText(port));
}

}  // namespace mardelle
