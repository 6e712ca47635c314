#pragma once
// What the HTTP tests share: a free loopback port, and what a rendered page
// tells its browser.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "text_between.h"

namespace mardelle::test {

// A port that was free on every address a moment ago. It is drawn below the
// kernel's ephemeral range: a port the kernel picks is also what it gives the
// many client connections of tests running at the same time, and one of those
// would keep a server on every address from binding it.
inline int FreeLoopbackPort() {
  int low = 32768;
  if (std::FILE* range = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
    if (std::fscanf(range, "%d", &low) != 1) low = 32768;
    std::fclose(range);
  }
  if (low <= 11000) low = 32768;
  thread_local std::mt19937 draw{std::random_device{}()};
  std::uniform_int_distribution<int> pick(10000, low - 1);
  for (int attempt = 0; attempt < 200; ++attempt) {
    const int port = pick(draw);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (free) return port;
  }
  return 0;
}

// The form's address, token and page number, and the page's data block.
struct Rendered {
  std::string action, token, seq, data;
  explicit Rendered(const std::string& body)
      : action(Between(body, "action=\"", "\"")),
        token(Between(body, "name=\"__token\" value=\"", "\"")),
        seq(Between(body, "name=\"__seq\" value=\"", "\"")),
        data(Between(body, "id=\"MardData\">", "</script>")) {}
};

}  // namespace mardelle::test
