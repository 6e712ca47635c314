// When a connection's bytes hold a request a worker can answer at once.
#include "hosts/standalone/request_arrival.h"

#include <gtest/gtest.h>

#include <string>

using namespace mardelle;

namespace {

struct Case {
  const char* what;
  std::string data;
  bool overBudget;
  Arrival expected;
};

TEST(RequestArrival, WaitsForWholeRequestsOnly) {
  const std::string post = "POST /x HTTP/1.1\r\nHost: h\r\ncontent-LENGTH: 10\r\n\r\n";
  const Case cases[] = {
      {"nothing yet", "", false, Arrival::Partial},
      {"half a request line", "GET /x HT", false, Arrival::Partial},
      {"headers not ended", "GET /x HTTP/1.1\r\nHost: h\r\n", false, Arrival::Partial},
      {"a whole GET", "GET /x HTTP/1.1\r\nHost: h\r\n\r\n", false, Arrival::Ready},
      {"a body on its way", post + "12345", false, Arrival::Partial},
      {"a whole body", post + "1234567890", false, Arrival::Ready},
      {"a whole body and more", post + "1234567890GET", false, Arrival::Ready},
      {"the budget is spent", post + "12345", true, Arrival::Ready},
      {"a body over the limit", "POST /x HTTP/1.1\r\nContent-Length: 2000\r\n\r\n", false, Arrival::Ready},
      {"a length that is no number", "POST /x HTTP/1.1\r\nContent-Length: -1\r\n\r\n", false, Arrival::Ready},
      {"a chunked body", "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n", false, Arrival::Ready},
      {"waits for 100 Continue", "POST /x HTTP/1.1\r\nContent-Length: 10\r\nExpect: 100-continue\r\n\r\n", false,
       Arrival::Ready},
      {"a name that only starts alike", "POST /x HTTP/1.1\r\nContent-Lengths: 10\r\n\r\n", false, Arrival::Ready},
      {"an endless header block", "GET /x HTTP/1.1\r\nX: " + std::string(kMaxHeaderBytes, 'a'), false,
       Arrival::HeadersTooLong},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RequestArrival(c.data, 1000, c.overBudget), c.expected) << c.what;
}

}  // namespace
