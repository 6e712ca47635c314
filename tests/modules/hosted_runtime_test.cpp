// A module served below the root: its addresses lose the prefix on the way in.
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
