// Two programs in one process, each over its own system folder: each serves
// the pages its own settings name and reads the data links of its own folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "server_context.h"
#include "test_folder.h"
#include "web/application.h"
#include "web/web_server.h"

namespace fs = std::filesystem;
using namespace mardelle;

namespace {

// A system folder whose settings name its pages folder, whose default page
// has the title and a connection through the data link "link.udl", and
// whose link leads to a database holding one table of that name.
void WriteProgram(const fs::path& system, const std::string& name) {
  fs::create_directories(system / "pages");
  fs::create_directories(system / "datalinks");
  std::ofstream(system / "MardServer.ini", std::ios::binary) << "PagesDir=" << (system / "pages").string() << "\r\n";
  std::ofstream(system / "pages" / "DefaultPage.ini", std::ios::binary) << "Start.pag\r\n";
  const std::string db = (system / (name + ".db")).string();
  std::ofstream(system / "datalinks" / "link.udl", std::ios::binary) << "Provider=SQLite;Data Source=" << db << "\r\n";
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h, ("CREATE TABLE " + name + "(id INTEGER);").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(h);
  TMainWebForm page;
  page.Title = "Page of " + name;
  auto* conn = new WebDBConnection(&page);
  conn->SetName("Conn");
  conn->SetConnectionString("FILE NAME=link.udl");
  ASSERT_TRUE(page.SavePageFile((system / "pages" / "Start.pag").string()));
}

TEST(TwoPrograms, EachServesItsOwnPagesAndReadsItsOwnDataLinks) {
  test::TestFolder dir("mard-two");
  WriteProgram(dir / "north", "north");
  WriteProgram(dir / "south", "south");
  test::ServerProgram north((dir / "north").string()), south((dir / "south").string());
  north.controller.OnCreate();
  south.controller.OnCreate();
  WebServer northServer(north.controller, north.Forms()), southServer(south.controller, south.Forms());
  WebRequest get;
  get.method = "GET";
  get.path = "/";
  get.clientAddress = "127.0.0.1";
  // Asked in turn, so that neither answers from what the other read.
  for (int round = 0; round < 2; ++round) {
    EXPECT_NE(northServer.Handle(get).body.find("<title>Page of north</title>"), std::string::npos);
    EXPECT_NE(southServer.Handle(get).body.find("<title>Page of south</title>"), std::string::npos);
  }
  for (test::ServerProgram* program : {&north, &south}) {
    TIWApplication app("s", "127.0.0.1");
    program->controller.OnNewSession(app);
    SessionBinding bind(&app);
    app.SetMainForm(program->Forms()(app));
    app.MainForm()->OnCreate(*app.MainForm());
    auto* conn = dynamic_cast<WebDBConnection*>(app.MainForm()->FindComponentExact("Conn"));
    ASSERT_NE(conn, nullptr);
    const std::string name = program == &north ? "north" : "south";
    EXPECT_EQ(conn->GetTableNames(), std::vector<std::string>{name});
    EXPECT_EQ(program->context.Pool.StatsFor(conn->Spec().poolKey).created, 1) << name;
  }
  northServer.EndAllSessions();
  southServer.EndAllSessions();
}

}  // namespace
