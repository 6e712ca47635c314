#include "web/listen_socket.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace mardelle {

namespace {

bool EveryAddress(const std::string& address) { return address.empty() || address == "0.0.0.0" || address == "::"; }

std::string UrlHost(const std::string& address) {
  if (address == "0.0.0.0" || address.empty()) return "127.0.0.1";
  if (address == "::") return "[::1]";
  return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

std::string Where(const std::string& address, int port) {
  std::string where = EveryAddress(address) ? "every address (" + (address.empty() ? "0.0.0.0" : address) + ")"
                                            : address;
  return where + " port " + std::to_string(port);
}

}  // namespace

void ExclusiveListenOptions(int socket) {
  // SO_REUSEPORT would let a second server bind the same port and take half
  // of the connections; SO_REUSEADDR only skips the wait after a stop.
  int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

std::string ListenFailure(const std::string& address, int port, int error) {
  std::string text = "Cannot listen on " + Where(address, port);
  switch (error) {
    case EADDRINUSE: return text + ": the port is in use, is another server running on it?";
    case EACCES: return text + ": ports below 1024 need administrator rights";
    case EADDRNOTAVAIL: return text + ": this machine has no such address";
    case 0: return text;
    default: return text + ": " + std::strerror(error);
  }
}

std::string ListeningText(const std::string& address, int port, const std::string& scheme) {
  return Where(address, port) + "; open " + scheme + "://" + UrlHost(address) + ":" + std::to_string(port) + "/";
}

}  // namespace mardelle
