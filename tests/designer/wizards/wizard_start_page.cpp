// Writes a page holding one selected database connection, the start of the
// wizards' end-to-end run.
// Usage: wizard_start_page FILE TITLE CONNECTION_STRING
#include <cstdio>

#include "designer/editing/editing_page.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"

int main(int argc, char** argv) {
  using namespace mardelle;
  if (argc != 4) {
    std::fprintf(stderr, "usage: wizard_start_page FILE TITLE CONNECTION_STRING\n");
    return 2;
  }
  TMainWebForm page;
  page.Title = argv[2];
  page.Width = 800;
  page.Height = 600;
  auto* c = static_cast<WebDBConnection*>(test::Place(page, test::kConnection, "DBConnection1", 560, 20, 0, 0, 1));
  c->SetConnectionString(argv[3]);
  if (!page.SavePageFile(argv[1])) {
    std::fprintf(stderr, "wizard_start_page: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
