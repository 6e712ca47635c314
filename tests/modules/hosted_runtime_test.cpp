// A module served below the root: its addresses lose the prefix on the way
// in and get it back on the way out.
#include <gtest/gtest.h>

#include "hosts/hosted_runtime.h"

using namespace mardelle;

TEST(LocationPrefix, IsStrippedFromPathsBelowIt) {
  struct Case {
    const char* path;
    const char* prefix;
    bool inside;
    const char* result;
  } cases[] = {
      {"/app/EXEC/ab", "/app", true, "/EXEC/ab"}, {"/app", "/app", true, "/"},
      {"/app/", "/app", true, "/"},                {"/apple", "/app", false, ""},
      {"/other", "/app", false, ""},               {"/EXEC/ab", "", true, "/EXEC/ab"},
  };
  for (const auto& c : cases) {
    bool inside = !c.inside;
    EXPECT_EQ(StripPrefix(c.path, c.prefix, inside), c.result) << c.path;
    EXPECT_EQ(inside, c.inside) << c.path;
  }
}

TEST(LocationPrefix, IsPutBeforeRootRelativeAddressesOfTheResponse) {
  WebResponse r;
  r.body = "<script src=\"/mardelle.js\"></script><form action=\"/EXEC/1\"><a href=\"//cdn.example/x\">"
           "<a href=\"http://x/\"><div style=\"background-image:url(&quot;/files/a.png&quot;)\">";
  r.headers = {{"Set-Cookie", "MardSession=1; Path=/; HttpOnly"}, {"Location", "/EXEC/1"}};
  PrefixRootUrls(r, "/app");
  EXPECT_EQ(r.body,
            "<script src=\"/app/mardelle.js\"></script><form action=\"/app/EXEC/1\"><a href=\"//cdn.example/x\">"
            "<a href=\"http://x/\"><div style=\"background-image:url(&quot;/app/files/a.png&quot;)\">");
  EXPECT_EQ(r.headers[0].second, "MardSession=1; Path=/app/; HttpOnly");
  EXPECT_EQ(r.headers[1].second, "/app/EXEC/1");
  // Other content types are left alone.
  WebResponse js;
  js.contentType = "application/javascript";
  js.body = "x=\"/a\"";
  PrefixRootUrls(js, "/app");
  EXPECT_EQ(js.body, "x=\"/a\"");
}
