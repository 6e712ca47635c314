// What a host says about the address it listens on, and why it cannot.
#include <gtest/gtest.h>

#include <cerrno>

#include "web/listen_socket.h"

using namespace mardelle;

TEST(ListenSocket, TheListeningTextNamesTheAddressBoundAndOneToOpen) {
  struct Case {
    std::string address;
    int port;
    std::string scheme, text;
  } cases[] = {
      {"0.0.0.0", 5555, "http", "every address (0.0.0.0) port 5555; open http://127.0.0.1:5555/"},
      {"", 80, "http", "every address (0.0.0.0) port 80; open http://127.0.0.1:80/"},
      {"::", 8443, "https", "every address (::) port 8443; open https://[::1]:8443/"},
      {"192.0.2.7", 5555, "http", "192.0.2.7 port 5555; open http://192.0.2.7:5555/"},
      {"::1", 5555, "http", "::1 port 5555; open http://[::1]:5555/"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListeningText(c.address, c.port, c.scheme), c.text) << c.address;
}

TEST(ListenSocket, AFailureSaysWhyInWords) {
  struct Case {
    int error;
    std::string text;
  } cases[] = {
      {EADDRINUSE, "Cannot listen on every address (0.0.0.0) port 80: the port is in use, is another server running on it?"},
      {EACCES, "Cannot listen on every address (0.0.0.0) port 80: ports below 1024 need administrator rights"},
      {EADDRNOTAVAIL, "Cannot listen on every address (0.0.0.0) port 80: this machine has no such address"},
      {0, "Cannot listen on every address (0.0.0.0) port 80"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListenFailure("0.0.0.0", 80, c.error), c.text);
}
