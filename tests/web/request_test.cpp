// What requests and responses share across the hosts.
#include "web/request.h"

#include <gtest/gtest.h>

#include <utility>

using namespace mardelle;

namespace {

// Every status the web layer and its hosts send has its phrase; any other
// code still gets its class's.
TEST(ReasonPhraseTest, EveryStatusSentHasItsPhrase) {
  const std::pair<int, const char*> cases[] = {
      {200, "OK"},
      {302, "Found"},
      {400, "Bad Request"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {413, "Payload Too Large"},
      {431, "Request Header Fields Too Large"},
      {500, "Internal Server Error"},
      {503, "Service Unavailable"},
      {299, "Success"},
      {499, "Client Error"},
      {599, "Server Error"},
  };
  for (const auto& [status, phrase] : cases) EXPECT_STREQ(ReasonPhrase(status), phrase) << status;
}

}  // namespace
