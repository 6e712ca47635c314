// Writes empty page files (640 x 480, titled after their names) into a
// pages folder, the first one named the default page.
// Usage: blank_pages DIR NAME...
#include <cstdio>
#include <string>

#include "core/atomic_file.h"
#include "core/paths.h"
#include "model/main_web_form.h"

int main(int argc, char** argv) {
  using namespace mardelle;
  if (argc < 3) {
    std::fprintf(stderr, "usage: blank_pages DIR NAME...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    TMainWebForm page;
    page.Title = argv[i];
    if (!page.SavePageFile(JoinPath(argv[1], std::string(argv[i]) + ".pag"))) return 1;
  }
  WriteFileAtomic(JoinPath(argv[1], "DefaultPage.ini"), std::string(argv[2]) + ".pag\r\n");
  return 0;
}
