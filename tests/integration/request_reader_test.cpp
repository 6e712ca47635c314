// Reading whole requests out of a connection's bytes.
#include "hosts/standalone/request_reader.h"

#include <gtest/gtest.h>

#include <string>

using namespace mardelle;

namespace {

using State = RequestReader::State;

struct Case {
  const char* what;
  std::string data;
  State expected;
  int status = 0;
};

TEST(RequestReader, WaitsForWholeRequestsAndRefusesWhatCannotBeFramed) {
  const std::string post = "POST /x HTTP/1.1\r\nHost: h\r\ncontent-LENGTH: 10\r\n\r\n";
  const std::string chunked = "POST /x HTTP/1.1\r\nTransfer-Encoding: Chunked\r\n\r\n";
  const Case cases[] = {
      {"nothing yet", "", State::Partial},
      {"half a request line", "GET /x HT", State::Partial},
      {"headers not ended", "GET /x HTTP/1.1\r\nHost: h\r\n", State::Partial},
      {"a whole GET", "GET /x HTTP/1.1\r\nHost: h\r\n\r\n", State::Ready},
      {"a body on its way", post + "12345", State::Partial},
      {"a whole body", post + "1234567890", State::Ready},
      {"a whole body and more", post + "1234567890GET", State::Ready},
      {"chunks on their way", chunked + "5\r\nab", State::Partial},
      {"chunks without their end", chunked + "5\r\nabcde\r\n", State::Partial},
      {"whole chunks", chunked + "5\r\nabcde\r\n0\r\n\r\n", State::Ready},
      {"waits for 100 Continue", "POST /x HTTP/1.1\r\nContent-Length: 10\r\nExpect: 100-continue\r\n\r\n",
       State::Continue},
      {"a body over the limit", "POST /x HTTP/1.1\r\nContent-Length: 2000\r\n\r\n", State::Refused, 413},
      {"a huge length", "POST /x HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", State::Refused, 413},
      {"chunks over the limit", chunked + "3e8\r\n" + std::string(1000, 'a') + "\r\n1\r\n", State::Refused, 413},
      {"a negative length", "POST /x HTTP/1.1\r\nContent-Length: -1\r\n\r\n", State::Refused, 400},
      {"a length and chunks", "POST /x HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n",
       State::Refused, 400},
      {"a blank before the colon", "GET /x HTTP/1.1\r\nHost : h\r\n\r\n", State::Refused, 400},
      {"a target that is no path", "GET x HTTP/1.1\r\n\r\n", State::Refused, 400},
      {"another version", "GET /x HTTP/2.0\r\n\r\n", State::Refused, 505},
      {"an endless header block", "GET /x HTTP/1.1\r\nX: " + std::string(kMaxHeaderBytes, 'a'), State::Refused,
       431},
  };
  for (const Case& c : cases) {
    RequestReader reader(1000);
    EXPECT_EQ(reader.Read(c.data), c.expected) << c.what;
    if (c.expected == State::Refused) {
      EXPECT_EQ(reader.Status(), c.status) << c.what;
    }
  }
}

TEST(RequestReader, GivesTheRequestAndWhereTheNextOneStarts) {
  const std::string first =
      "POST /a%20b/c?x=1%202 HTTP/1.1\r\nHost: h\r\nCookie:  k=v \r\nTransfer-Encoding: chunked\r\n\r\n"
      "3\r\nabc\r\n2;e=1\r\nde\r\n0\r\nT: 1\r\n\r\n";
  const std::string data = first + "GET / HTTP/1.0\r\n\r\n";
  RequestReader reader(1000);
  ASSERT_EQ(reader.Read(data), State::Ready);
  size_t consumed = 0;
  HttpRequest r = reader.Take(data, consumed);
  EXPECT_EQ(consumed, first.size());
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/a b/c");
  EXPECT_EQ(r.query, "x=1%202");
  EXPECT_EQ(r.Header("cookie"), "k=v");
  EXPECT_EQ(r.body, "abcde");
  EXPECT_TRUE(r.keepAlive);

  // The answered request's buffers are read into again: nothing of it stays.
  reader.Recycle(std::move(r));
  ASSERT_EQ(reader.Read(std::string_view(data).substr(consumed)), State::Ready);
  r = reader.Take(std::string_view(data).substr(consumed), consumed);
  EXPECT_FALSE(r.keepAlive) << "HTTP/1.0 without keep-alive";
  EXPECT_EQ(r.path, "/");
  EXPECT_EQ(r.query, "");
  EXPECT_TRUE(r.headers.empty());
  EXPECT_EQ(r.body, "");

  // After "100 Continue" the reader waits for the body.
  const std::string expect = "POST /x HTTP/1.1\r\nContent-Length: 3\r\nExpect: 100-continue\r\n\r\n";
  ASSERT_EQ(reader.Read(expect), State::Continue);
  EXPECT_EQ(reader.Read(expect), State::Partial);
  EXPECT_EQ(reader.Read(expect + "abc"), State::Ready);
}

}  // namespace
