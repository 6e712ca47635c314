#include "core/program_arguments.h"

#include <string_view>

#ifndef MARDELLE_VERSION
#error "MARDELLE_VERSION comes from the build"
#endif

namespace mardelle {

ProgramArguments ReadProgramArguments(int argc, const char* const* argv) {
  ProgramArguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i] ? argv[i] : "";
    if (a == "--help" || a == "-h")
      args.help = true;
    else if (a == "--version")
      args.version = true;
    else if (!args.unknown)
      args.unknown = std::string(a);
  }
  return args;
}

const char* ProgramVersion() { return MARDELLE_VERSION; }

namespace {
void Usage(const ProgramDescription& program, std::ostream& to) {
  to << "Usage: " << program.name << " " << program.usageLine << "\n" << program.text;
  to.flush();
}
}  // namespace

std::optional<int> AnswerProgramArguments(const ProgramArguments& args, const ProgramDescription& program,
                                          std::ostream& out, std::ostream& err) {
  // A wrong argument wins, so that a script's mistake never passes for a request.
  if (args.unknown) {
    err << program.name << ": unknown argument \"" << *args.unknown << "\"\n";
    Usage(program, err);
    return 2;
  }
  if (args.help) {
    Usage(program, out);
    return 0;
  }
  if (args.version) {
    out << program.name << " " << ProgramVersion() << std::endl;
    return 0;
  }
  return std::nullopt;
}

}  // namespace mardelle
