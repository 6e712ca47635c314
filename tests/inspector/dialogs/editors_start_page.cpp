// Writes the page the editors' end-to-end run starts from into a pages
// folder and makes it the default page: a connection without a connection
// string, a table of it named "books" without fields, and a grid without
// columns on the table. Everything else is done in the designer's dialogs.
// Usage: editors_start_page PAGES_DIR
#include <cstdio>
#include <exception>
#include <string>

#include "core/atomic_file.h"
#include "core/paths.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"

int main(int argc, char** argv) {
  using namespace mardelle;
  if (argc != 2) {
    std::fprintf(stderr, "usage: editors_start_page PAGES_DIR\n");
    return 2;
  }
  try {
    TMainWebForm page;
    page.Title = "Shelf";
    page.Width = 640;
    page.Height = 400;
    auto* conn = new WebDBConnection(&page);
    conn->SetName("Conn");
    conn->Left = 560;
    conn->Top = 20;
    auto* table = new WebTable(&page);
    table->SetName("Books");
    table->SetConnection(conn);
    table->SetTableName("books");
    table->Left = 560;
    table->Top = 70;
    auto* grid = new WebDBGrid(&page);
    grid->SetName("Grid");
    grid->SetParent(&page);
    grid->Left = 20;
    grid->Top = 20;
    grid->Width = 480;
    grid->Height = 240;
    grid->DataSource.Set(table->OwnDataSource());
    if (!page.SavePageFile(JoinPath(argv[1], "Shelf.pag"))) return 1;
    WriteFileAtomic(JoinPath(argv[1], "DefaultPage.ini"), "Shelf.pag\r\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "editors_start_page: %s\n", e.what());
    return 1;
  }
  return 0;
}
