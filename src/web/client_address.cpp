#include "web/client_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace mardelle {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The bytes of an IPv6 address, an IPv4 one mapped; false when it is neither.
bool AddressBytes(std::string_view text, in6_addr& out) {
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return false;
  char buf[INET6_ADDRSTRLEN];
  std::memcpy(buf, text.data(), text.size());
  buf[text.size()] = '\0';
  in_addr v4{};
  if (inet_pton(AF_INET, buf, &v4) == 1) {
    std::memset(&out, 0, sizeof out);
    out.s6_addr[10] = out.s6_addr[11] = 0xff;
    std::memcpy(&out.s6_addr[12], &v4, 4);
    return true;
  }
  return inet_pton(AF_INET6, buf, &out) == 1;
}

bool IsMappedV4(const in6_addr& a) {
  static const unsigned char kPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  return std::memcmp(a.s6_addr, kPrefix, sizeof kPrefix) == 0;
}

std::string Text(const in6_addr& a) {
  char buf[INET6_ADDRSTRLEN];
  if (IsMappedV4(a)) return inet_ntop(AF_INET, &a.s6_addr[12], buf, sizeof buf) ? buf : "";
  return inet_ntop(AF_INET6, &a, buf, sizeof buf) ? buf : "";
}

bool Contains(const std::vector<std::string>& list, const std::string& address) {
  return std::find(list.begin(), list.end(), address) != list.end();
}

}  // namespace

std::string CanonicalAddress(std::string_view text) {
  in6_addr a;
  return AddressBytes(Trimmed(text), a) ? Text(a) : std::string();
}

std::string AddressGroup(std::string_view address) {
  in6_addr a;
  if (!AddressBytes(address, a)) return std::string(address);
  if (IsMappedV4(a)) return Text(a);
  std::memset(&a.s6_addr[8], 0, 8);
  return Text(a) + "/64";
}

bool ParseAddressList(std::string_view text, std::vector<std::string>& out) {
  std::vector<std::string> list;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && text[end] != ',' && !IsBlank(text[end])) ++end;
    if (end > at) {
      std::string one = CanonicalAddress(text.substr(at, end - at));
      if (one.empty()) return false;
      if (!Contains(list, one)) list.push_back(std::move(one));
    }
    at = end + 1;
  }
  out = std::move(list);
  return true;
}

std::string AddressListText(const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& a : list) text += (text.empty() ? "" : ",") + a;
  return text;
}

std::string ClientAddressOf(std::string peer, const std::vector<std::string_view>& forwarded,
                            const std::vector<std::string>& trusted) {
  if (forwarded.empty() || !Contains(trusted, CanonicalAddress(peer))) return peer;
  std::string found;
  for (auto line = forwarded.rbegin(); line != forwarded.rend(); ++line) {
    std::string_view rest = *line;
    for (;;) {
      const size_t comma = rest.rfind(',');
      std::string address = CanonicalAddress(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
      // What is no address cannot be counted on, nor anything written before it.
      if (address.empty()) return found.empty() ? peer : found;
      found = std::move(address);
      if (!Contains(trusted, found)) return found;
      if (comma == std::string_view::npos) break;
      rest = rest.substr(0, comma);
    }
  }
  return found.empty() ? peer : found;
}

}  // namespace mardelle
