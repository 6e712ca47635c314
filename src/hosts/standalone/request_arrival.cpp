#include "hosts/standalone/request_arrival.h"

#include <strings.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace mardelle {

namespace {

// The value of a header in a header block (request line first, each line
// ending in CR LF), or nullopt.
std::optional<std::string_view> HeaderValue(std::string_view headers, std::string_view name) {
  for (size_t i = headers.find("\r\n"); i != std::string_view::npos; i = headers.find("\r\n", i + 2)) {
    std::string_view line = headers.substr(i + 2);
    if (line.size() > name.size() && line[name.size()] == ':' &&
        strncasecmp(line.data(), name.data(), name.size()) == 0) {
      line.remove_prefix(name.size() + 1);
      return line.substr(0, line.find("\r\n"));
    }
  }
  return std::nullopt;
}

}  // namespace

Arrival RequestArrival(std::string_view data, size_t maxBody, bool overBudget) {
  size_t headersEnd = data.find("\r\n\r\n");
  if (headersEnd == std::string_view::npos)
    return data.size() > kMaxHeaderBytes ? Arrival::HeadersTooLong : Arrival::Partial;
  std::string_view headers = data.substr(0, headersEnd + 2);
  // A client that asks to continue sends its body only after the library's interim answer.
  if (HeaderValue(headers, "Transfer-Encoding") || HeaderValue(headers, "Expect")) return Arrival::Ready;
  size_t length = 0;
  if (auto value = HeaderValue(headers, "Content-Length"))
    length = std::strtoull(std::string(value->substr(0, 24)).c_str(), nullptr, 10);
  bool whole = data.size() - headersEnd - 4 >= length;
  return whole || length > maxBody || overBudget ? Arrival::Ready : Arrival::Partial;
}

}  // namespace mardelle
