#pragma once
// Placing objects on a page from a program, for the example application and
// the pages the browser tests open.
#include <cstdint>
#include <cstdio>
#include <string>

#include <filesystem>

#include "core/atomic_file.h"
#include "core/convert.h"
#include "data/connection.h"
#include "data/query.h"

#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/text_input_objects.h"

namespace mardelle::pages {

// A visual object of class C, named and placed on the page.
template <class C>
C* Add(TMainWebForm& page, const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height) {
  auto* c = new C(&page);
  c->SetName(name);
  c->SetParent(&page);
  c->Left = left;
  c->Top = top;
  c->Width = width;
  c->Height = height;
  return c;
}

inline WebButton* Button(TMainWebForm& page, const std::string& name, int32_t left, int32_t top,
                         const std::string& caption, ButtonCommand command, const std::string& link, int32_t width = 90) {
  auto* b = Add<WebButton>(page, name, left, top, width, 25);
  b->Caption = caption;
  b->Command = command;
  b->LinkComponent = link;
  return b;
}

inline WebDBConnection* Connection(TMainWebForm& page, const std::string& connectionString) {
  auto* c = new WebDBConnection(&page);
  c->SetName("Conn");
  c->SetConnectionString(connectionString);
  return c;
}

inline WebQuery* Query(TMainWebForm& page, WebDBConnection* conn, const std::string& name, const std::string& sql) {
  auto* q = new WebQuery(&page);
  q->SetName(name);
  q->SetConnection(conn);
  q->SetSQLText(sql);
  return q;
}

// A new, empty SQLite file that statements are run on.
class SiteDatabase {
 public:
  explicit SiteDatabase(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);
    // The provider opens existing files only: start from an empty one.
    WriteFileAtomic(file.string(), "");
    conn_.SetConnectionString("Provider=SQLite;Data Source=" + file.string());
  }
  void Exec(const std::string& sql) {
    DbQuery q;
    q.SetConnection(&conn_);
    q.SetParamCheck(false);
    q.SetSQLText(sql);
    q.ExecSQL();
  }

 private:
  DbConnection conn_;
};

// The command line of a program that writes a site: PROGRAM OUTDIR [--port N]
// (0 lets the server pick any free port), and [--fresh] when fresh is given.
// False, after saying why, when it is not one.
inline bool ParseSiteArguments(int argc, char** argv, std::string& outDir, int32_t& port, bool* fresh = nullptr) {
  const char* program = argc > 0 ? argv[0] : "mardelle";
  port = 5555;
  if (fresh) *fresh = false;
  auto usage = [&] {
    std::fprintf(stderr, "usage: %s OUTDIR [--port N]%s\n", program, fresh ? " [--fresh]" : "");
    return false;
  };
  outDir.clear();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--port") {
      if (++i == argc) return usage();
      if (!TryParseInt(argv[i], port) || port < 0 || port > 65535) {
        std::fprintf(stderr, "%s: \"%s\" is not a port number (0 to 65535)\n", program, argv[i]);
        return false;
      }
    } else if (fresh && arg == "--fresh") {
      *fresh = true;
    } else if (outDir.empty() && !arg.empty() && arg[0] != '-') {
      outDir = arg;
    } else {
      return usage();
    }
  }
  return outDir.empty() ? usage() : true;
}

}  // namespace mardelle::pages
