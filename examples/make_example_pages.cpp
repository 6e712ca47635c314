// Writes the example application: a settings file, an SQLite database and
// its pages: a start page, a sign-in page, a paged list of books, an edit page
// with an upload, and pages for administrators and members only.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/atomic_file.h"
#include "core/component.h"
#include "core/settings_file.h"
#include "data/query.h"
#include "examples/page_building.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"

namespace fs = std::filesystem;
using namespace mardelle;
using namespace mardelle::pages;

namespace {

void Label(TMainWebForm& page, const std::string& name, int32_t left, int32_t top, const std::string& caption) {
  Add<WebLabel>(page, name, left, top, 0, 0)->Caption = caption;
}

void Link(TMainWebForm& page, const std::string& name, int32_t left, int32_t top, const std::string& caption,
          const std::string& target) {
  auto* l = Add<WebLink>(page, name, left, top, 120, 20);
  l->Caption = caption;
  l->LinkPage = target;
}

void Edit(TMainWebForm& page, const std::string& name, int32_t left, int32_t top, bool password) {
  Add<WebEdit>(page, name, left, top, 200, 22)->PasswordPrompt = password;
}

// The example's database: users (an administrator at level 1, a reader at
// level 3) and a list of books to page through and edit.
void MakeDatabase(const fs::path& file) {
  SiteDatabase db(file);
  auto exec = [&db](const std::string& sql) { db.Exec(sql); };
  exec("CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT NOT NULL, pass TEXT NOT NULL, level INTEGER)");
  exec("INSERT INTO users VALUES(1, 'admin', 'admin', 1)");
  exec("INSERT INTO users VALUES(2, 'reader', 'reader', 3)");
  exec("CREATE TABLE books(id INTEGER PRIMARY KEY, title TEXT, author TEXT, price NUMERIC)");
  const char* authors[] = {"Ada", "Basil", "Cora", "Dmitri"};
  for (int i = 1; i <= 23; ++i)
    exec("INSERT INTO books(id, title, author, price) VALUES(" + std::to_string(i) + ", 'Book " + std::to_string(i) +
         "', '" + authors[i % 4] + "', " + std::to_string(5 + i) + ".50)");
}

bool Save(TMainWebForm& page, const fs::path& path) {
  if (page.SavePageFile(path.string())) return true;
  std::fprintf(stderr, "mardelle-make-example: cannot write %s\n", path.c_str());
  return false;
}

// An example written before keeps its pages, database and uploads (a server
// may be serving them); only the port it is served on follows --port.
int KeepExample(const fs::path& out, bool portGiven, int32_t port) {
  const fs::path ini = out / "system" / "MardServer.ini";
  std::fprintf(stderr,
               "mardelle-make-example: %s holds an example already; its pages and data are kept "
               "(--fresh writes it anew)\n",
               out.c_str());
  if (portGiven) {
    try {
      auto lines = ReadFileLines(ini.string());
      if (!lines) throw std::runtime_error("cannot read " + ini.string());
      std::string wanted = std::to_string(port), text;
      bool found = false, changed = false;
      for (auto& line : *lines) {
        size_t eq = line.find('=');
        if (!found && eq != std::string::npos && SameTextNoCase(line.substr(0, eq), "Port")) {
          found = true;
          changed = line.substr(eq + 1) != wanted;
          line = "Port=" + wanted;
        }
        text += line + "\n";
      }
      if (!found) {
        text += "Port=" + wanted + "\n";
        changed = true;
      }
      if (changed) WriteFileAtomic(ini.string(), text);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "mardelle-make-example: %s\n", e.what());
      return 1;
    }
  }
  std::printf("%s\n", out.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outArg;
  int32_t port = 5555;
  bool fresh = false;
  if (!ParseSiteArguments(argc, argv, outArg, port, &fresh)) return 2;
  bool portGiven = false;
  for (int i = 1; i < argc; ++i) portGiven = portGiven || std::string(argv[i]) == "--port";

  fs::path out;
  fs::path pages;
  try {
    out = fs::weakly_canonical(fs::absolute(outArg));
    if (!fresh && fs::exists(out / "system" / "MardServer.ini")) return KeepExample(out, portGiven, port);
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

  try {
    MakeDatabase(out / "data" / "example.db");
    fs::create_directories(out / "uploads");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mardelle-make-example: %s\n", e.what());
    return 1;
  }
  const std::string connection = "Provider=SQLite;Data Source=" + (out / "data" / "example.db").string();

  TMainWebForm welcome;
  welcome.Title = "Welcome to Mardelle";
  welcome.BackgroundColor = 0x00F5F0EB;
  welcome.TextColor = 0x00333333;
  welcome.Hint = "The example's start page";
  welcome.ExtraHeader = {"<meta name=\"description\" content=\"Mardelle example\">"};
  welcome.HiddenFields = {"origin=example"};
  welcome.Width = 800;
  welcome.Height = 600;
  Label(welcome, "Intro", 20, 20, "A small book shop kept in a database. Sign in to see the books.");
  Link(welcome, "ToLogin", 20, 60, "Sign in", "Login");

  TMainWebForm login;
  login.Title = "Sign in";
  Label(login, "UserLabel", 20, 20, "User name");
  Edit(login, "User", 120, 20, false);
  Label(login, "PassLabel", 20, 50, "Password");
  Edit(login, "Pass", 120, 50, true);
  auto* conn = Connection(login, connection);
  auto* check = Query(login, conn, "LoginQ", "SELECT id, level FROM users WHERE name = :user AND pass = :pass");
  check->Parameters().ParamByName("user")->SetDataType(1);
  check->Parameters().ParamByName("pass")->SetDataType(1);
  auto* signIn = Button(login, "SignIn", 120, 85, "Sign in", cmdLogin, "");
  signIn->LoginQuery = "LoginQ";
  signIn->LoginIdField = "id";
  signIn->LoginPermissionField = "level";
  signIn->LinkPage = "List";
  signIn->LoginFailMsg = "Unknown user name or password.";

  TMainWebForm list;
  list.Title = "Books";
  list.Permission = 0;
  list.PermissionMsg = "Please sign in first.";
  auto* listConn = Connection(list, connection);
  auto* books = Query(list, listConn, "Books", "SELECT id, title, author, price FROM books ORDER BY id");
  books->Open();
  auto* grid = Add<WebDBGrid>(list, "BookGrid", 20, 20, 560, 180);
  grid->DataSource.Set(books->OwnDataSource());
  grid->RowLimit = 5;
  grid->FromStart = false;
  auto* nav = Add<WebDBNavigator>(list, "BookNav", 20, 210, 240, 25);
  nav->DataSource.Set(books->OwnDataSource());
  Button(list, "PriorPage", 280, 210, "Prior page", cmdDBGridPriorPage, "BookGrid");
  Button(list, "NextPage", 380, 210, "Next page", cmdDBGridNextPage, "BookGrid");
  Link(list, "ToEdit", 20, 250, "Edit books", "Edit");
  Link(list, "ToAdmin", 140, 250, "Administration", "Admin");

  TMainWebForm edit;
  edit.Title = "Edit books";
  edit.Permission = 0;
  auto* editConn = Connection(edit, connection);
  auto* table = new WebTable(&edit);
  table->SetName("BookTable");
  table->SetConnection(editConn);
  table->SetTableName("books");
  table->Open();
  const char* fields[] = {"title", "author", "price"};
  for (int i = 0; i < 3; ++i) {
    Label(edit, std::string("L") + fields[i], 20, 20 + 30 * i, fields[i]);
    auto* e = Add<WebDBEdit>(edit, std::string("E") + fields[i], 120, 20 + 30 * i, 240, 22);
    e->DataSource.Set(table->OwnDataSource());
    e->DataField = fields[i];
  }
  auto* editNav = Add<WebDBNavigator>(edit, "EditNav", 20, 120, 300, 25);
  editNav->DataSource.Set(table->OwnDataSource());
  Button(edit, "EditBook", 340, 120, "Edit", cmdDataSetEdit, "BookTable");
  Button(edit, "SaveBook", 440, 120, "Save", cmdDataSetPost, "BookTable");
  Button(edit, "NextBook", 540, 120, "Next", cmdDataSetNext, "BookTable");
  Add<WebFile>(edit, "Cover", 20, 170, 240, 22)->FilePath = (out / "uploads").string();
  Button(edit, "UploadCover", 280, 170, "Upload", cmdUploadFile, "Cover");
  Link(edit, "Back", 20, 210, "Back to the list", "List");

  TMainWebForm admin;
  admin.Title = "Administration";
  admin.Permission = 1;
  admin.PermissionMsg = "Only administrators may open this page.";
  Label(admin, "AdminText", 20, 20, "Administrators only.");

  TMainWebForm members;
  members.Title = "Members";
  members.Permission = 5;
  members.PermissionMsg = "Members only: please log in first.";

  struct {
    TMainWebForm* page;
    const char* file;
  } all[] = {{&welcome, "Welcome.pag"}, {&login, "Login.pag"}, {&list, "List.pag"},
             {&edit, "Edit.pag"},       {&admin, "Admin.pag"}, {&members, "Members.pag"}};
  for (auto& p : all)
    if (!Save(*p.page, pages / p.file)) return 1;
  std::printf("%s\n", out.c_str());
  return 0;
}
