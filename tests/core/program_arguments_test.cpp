#include "core/program_arguments.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace mardelle {
namespace {

const ProgramDescription kProgram{"tool", "[--help | --version]", "Does one thing.\n"};

TEST(ProgramArguments, EachCommandLineGetsItsAnswer) {
  struct Case {
    std::vector<const char*> args;
    int exit;  // -1: the program runs
    std::string out, err;
  };
  const std::string usage = "Usage: tool [--help | --version]\nDoes one thing.\n";
  const std::string version = std::string("tool ") + ProgramVersion() + "\n";
  const Case cases[] = {
      {{}, -1, "", ""},
      {{"--help"}, 0, usage, ""},
      {{"-h"}, 0, usage, ""},
      {{"--version"}, 0, version, ""},
      {{"--version", "--help"}, 0, usage, ""},
      {{"bogus"}, 2, "", "tool: unknown argument \"bogus\"\n" + usage},
      {{"--help", "-x", "bogus"}, 2, "", "tool: unknown argument \"-x\"\n" + usage},
      {{"--port=8000"}, 2, "", "tool: unknown argument \"--port=8000\"\n" + usage},
      {{""}, 2, "", "tool: unknown argument \"\"\n" + usage},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"tool"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    std::optional<int> exit = AnswerProgramArguments(
        ReadProgramArguments(static_cast<int>(argv.size()), argv.data()), kProgram, out, err);
    std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(exit.value_or(-1), c.exit) << what;
    EXPECT_EQ(out.str(), c.out) << what;
    EXPECT_EQ(err.str(), c.err) << what;
  }
}

TEST(ProgramArguments, TheVersionIsTheProjects) {
  const std::string v = ProgramVersion();
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.find_first_not_of("0123456789."), std::string::npos) << v;
  EXPECT_NE(v.find('.'), std::string::npos) << v;
}

}  // namespace
}  // namespace mardelle
