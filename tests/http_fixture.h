#pragma once
// What the HTTP tests share: a free loopback port, and what a rendered page
// tells its browser.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <string>

namespace mardelle::test {

// A loopback port that was free a moment ago.
inline int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

inline std::string Match(const std::string& body, const std::string& pattern) {
  std::smatch m;
  return std::regex_search(body, m, std::regex(pattern)) ? m[1].str() : std::string();
}

// The form's address, token and page number, and the page's data block.
struct Rendered {
  std::string action, token, seq, data;
  explicit Rendered(const std::string& body)
      : action(Match(body, "action=\"([^\"]*)\"")),
        token(Match(body, "name=\"__token\" value=\"([0-9a-f]+)\"")),
        seq(Match(body, "name=\"__seq\" value=\"([0-9]+)\"")),
        data(Match(body, "id=\"MardData\">(.*)</script>")) {}
};

}  // namespace mardelle::test
