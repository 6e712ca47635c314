#pragma once
// The programs' own command line: --help, --version, and nothing else.
#include <optional>
#include <ostream>
#include <string>

namespace mardelle {

struct ProgramArguments {
  bool help = false;     // --help or -h
  bool version = false;  // --version
  std::optional<std::string> unknown;  // the first other argument
};

// Reads argv[1..argc-1].
ProgramArguments ReadProgramArguments(int argc, const char* const* argv);

// What a program says about itself: its name and its usage text (what it
// does, what it reads, where its log goes), printed after the usage line.
struct ProgramDescription {
  std::string name;
  std::string usageLine;  // the arguments it takes, after the name
  std::string text;
};

// The version the build carries.
const char* ProgramVersion();

// Answers args: the usage on out for --help (exit code 0), the version on out
// for --version (0), the usage on err for anything else (2). Nothing when the
// program is to run.
std::optional<int> AnswerProgramArguments(const ProgramArguments& args, const ProgramDescription& program,
                                          std::ostream& out, std::ostream& err);

}  // namespace mardelle
