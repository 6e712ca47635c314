// Writes a small example site: a settings file and two pages, one of them
// open to members only.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/atomic_file.h"
#include "core/convert.h"
#include "model/main_web_form.h"

namespace fs = std::filesystem;
using namespace mardelle;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: mardelle-make-example OUTDIR [--port N]\n");
  return 2;
}

bool Save(TMainWebForm& page, const fs::path& path) {
  if (page.SavePageFile(path.string())) return true;
  std::fprintf(stderr, "mardelle-make-example: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) return Usage();
  int32_t port = 5555;
  if (argc == 4) {
    if (std::string(argv[2]) != "--port") return Usage();
    if (!TryParseInt(argv[3], port) || port < 0 || port > 65535) {
      // 0 lets the server pick any free port.
      std::fprintf(stderr, "mardelle-make-example: \"%s\" is not a port number (0 to 65535)\n", argv[3]);
      return 2;
    }
  }

  fs::path out;
  fs::path pages;
  try {
    out = fs::weakly_canonical(fs::absolute(argv[1]));
    pages = out / "pages";
    fs::create_directories(out / "system");
    fs::create_directories(pages);
    WriteFileAtomic((out / "system" / "MardServer.ini").string(),
                    "PagesDir=" + pages.string() + "\nPort=" + std::to_string(port) +
                        "\nSessionTimeout=10\n");
    WriteFileAtomic((pages / "DefaultPage.ini").string(), "Welcome.pag\r\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mardelle-make-example: %s\n", e.what());
    return 1;
  }

  TMainWebForm welcome;
  welcome.Title = "Welcome to Mardelle";
  welcome.BackgroundColor = 0x00F5F0EB;
  welcome.TextColor = 0x00333333;
  welcome.StyleSheet.URL = "";
  welcome.Hint = "The example's start page";
  welcome.ExtraHeader = {"<meta name=\"description\" content=\"Mardelle example\">"};
  welcome.HiddenFields = {"origin=example"};
  welcome.Width = 800;
  welcome.Height = 600;

  TMainWebForm members;
  members.Title = "Members";
  members.Permission = 5;
  members.PermissionMsg = "Members only: please log in first.";

  if (!Save(welcome, pages / "Welcome.pag") || !Save(members, pages / "Members.pag")) return 1;
  std::printf("%s\n", out.c_str());
  return 0;
}
