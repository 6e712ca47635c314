// The hosts' body reader: what it keeps follows the bytes that came, not the
// length a client declared.
#include "web/body_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace mardelle;

namespace {

// Sends `bytes` in pieces of `piece`, then ends with `end` (0 or -1), and
// notes the most room the body held against what had come by then.
struct FakeSource {
  std::string bytes;
  size_t piece = 1000;
  long end = 0;
  const std::string* body = nullptr;
  size_t sent = 0;
  size_t calls = 0;
  size_t worstRoomOverSent = 0;  // the most room beyond twice what had come

  long operator()(char* buffer, size_t size) {
    ++calls;
    if (body && body->capacity() > 2 * sent)
      worstRoomOverSent = std::max(worstRoomOverSent, body->capacity() - 2 * sent);
    if (sent == bytes.size()) return end;
    size_t n = std::min({size, piece, bytes.size() - sent});
    std::copy_n(bytes.data() + sent, n, buffer);
    sent += n;
    return static_cast<long>(n);
  }
};

std::string Bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

}  // namespace

// The reported attack: headers that promise almost 16 MB, and then a trickle.
TEST(BodyReader, APromisedBodyTakesRoomOnlyAsItsBytesCome) {
  const size_t max = 16 * 1024 * 1024;
  for (long end : {-1L, 0L}) {
    std::string body;
    FakeSource source{Bytes(3000), 1000, end};
    source.body = &body;
    EXPECT_EQ(ReadBody(std::ref(source), 16700000, max, body), BodyRead::Broken) << end;
    EXPECT_EQ(source.sent, 3000u);
    EXPECT_LE(source.worstRoomOverSent, 64u * 1024) << end;
    EXPECT_LE(body.capacity(), 64u * 1024) << end;
  }
  // A whole body of 3 MB never holds much more than twice what has come.
  std::string body;
  FakeSource source{Bytes(3 << 20), 64 * 1024, 0};
  source.body = &body;
  EXPECT_EQ(ReadBody(std::ref(source), 3 << 20, max, body), BodyRead::Whole);
  EXPECT_EQ(body, source.bytes);
  EXPECT_LE(source.worstRoomOverSent, 64u * 1024);
}

TEST(BodyReader, ReadsWholeBodiesAndRefusesWhatIsOverTheLimit) {
  const size_t max = 100000;
  struct Case {
    const char* what;
    size_t sent;
    std::optional<size_t> declared;
    long end;
    BodyRead result;
  } cases[] = {
      {"a declared length", 50000, 50000, 0, BodyRead::Whole},
      {"exactly the limit", max, max, 0, BodyRead::Whole},
      {"an empty body", 0, 0, 0, BodyRead::Whole},
      {"a declared length over the limit", 10, max + 1, 0, BodyRead::TooLarge},
      {"fewer bytes than declared", 700, 50000, 0, BodyRead::Broken},
      {"a connection that fails", 700, 50000, -1, BodyRead::Broken},
      {"chunks", 70000, std::nullopt, 0, BodyRead::Whole},
      {"chunks of exactly the limit", max, std::nullopt, 0, BodyRead::Whole},
      {"chunks over the limit", max + 1, std::nullopt, 0, BodyRead::TooLarge},
      {"chunks that fail", 700, std::nullopt, -1, BodyRead::Broken},
  };
  for (const Case& c : cases) {
    std::string body = "left over";
    FakeSource source{Bytes(c.sent), 777, c.end};
    EXPECT_EQ(ReadBody(std::ref(source), c.declared, max, body), c.result) << c.what;
    if (c.result == BodyRead::Whole) {
      EXPECT_EQ(body, source.bytes) << c.what;
    }
    // A length over the limit is refused before any byte is read.
    if (c.declared && *c.declared > max) {
      EXPECT_EQ(source.calls, 0u) << c.what;
    }
  }
}
