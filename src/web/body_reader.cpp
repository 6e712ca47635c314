#include "web/body_reader.h"

#include <algorithm>

namespace mardelle {

namespace {

// Room made for a body before its first bytes; it doubles as they fill it, so
// a client that promises 16 MB and sends nothing holds no more than this.
constexpr size_t kFirstRoom = 16 * 1024;

}  // namespace

BodyRead ReadBody(const BodySource& source, std::optional<size_t> declared, size_t maxBytes, std::string& body) {
  body.clear();
  if (declared && *declared > maxBytes) return BodyRead::TooLarge;
  const size_t limit = declared ? *declared : maxBytes;
  size_t used = 0;
  for (;;) {
    if (used == limit) {
      if (declared) break;
      // A chunked body may be exactly maxBytes long: one byte more tells.
      char extra;
      long n = source(&extra, 1);
      if (n < 0) return BodyRead::Broken;
      if (n > 0) return BodyRead::TooLarge;
      break;
    }
    if (used == body.size()) body.resize(std::min(limit, std::max(kFirstRoom, 2 * used)));
    long n = source(body.data() + used, body.size() - used);
    if (n < 0 || (n == 0 && declared)) return BodyRead::Broken;
    if (n == 0) break;
    used += std::min(static_cast<size_t>(n), body.size() - used);
  }
  body.resize(used);
  return BodyRead::Whole;
}

}  // namespace mardelle
