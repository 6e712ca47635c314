#pragma once
// A page with a connection to a scratch database: a SQLite file of its own,
// or the tests' PostgreSQL server, with the same tables on both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "data/query.h"
#include "pg_server.h"
#include "http_fixture.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"

namespace mardelle::test {

class EditorDb : public ::testing::TestWithParam<std::string> {
 protected:
  TMainWebForm page;
  WebDBConnection* conn = nullptr;
  bool pg = false;
  std::string file;

  void SetUp() override {
    pg = GetParam() == "PostgreSQL";
    std::string connStr;
    if (pg) {
      auto* server = test::PgServer::Get();
      if (!server) {
        if (test::InCi()) FAIL() << "PostgreSQL is needed in CI: " << test::PgServer::Error();
        GTEST_SKIP() << test::PgServer::Error();
      }
      connStr = server->ConnectionString();
    } else {
      char tmpl[] = "/tmp/mardelle-editors-XXXXXX";
      int fd = mkstemp(tmpl);
      ASSERT_GE(fd, 0);
      close(fd);
      file = tmpl;
      connStr = "Provider=SQLite;Data Source=" + file;
    }
    conn = new WebDBConnection(&page);
    conn->SetName("Conn");
    conn->SetConnectionString(connStr);
    for (const char* t : {"loans", "books", "wide"}) Exec(std::string("DROP TABLE IF EXISTS ") + t);
    Exec("CREATE TABLE books (id INTEGER PRIMARY KEY, title VARCHAR(40), code CHAR(6), price NUMERIC(10,2))");
    Exec("CREATE TABLE loans (id INTEGER PRIMARY KEY, book_id INTEGER, title VARCHAR(40))");
    Exec("INSERT INTO books VALUES (1, 'Alpha', 'A1', 10.5), (2, 'Beta', 'B2', 20), (3, 'Gamma', 'C3', 7)");
    Exec("INSERT INTO loans VALUES (1, 1, 'Alpha'), (2, 3, 'Gamma')");
  }
  void TearDown() override {
    if (!file.empty()) std::remove(file.c_str());
  }

  int64_t Exec(const std::string& sql) {
    DbQuery q;
    q.SetConnection(conn);
    q.SetParamCheck(false);
    q.SetSQLText(sql);
    return q.ExecSQL();
  }
  int64_t Count(const std::string& table) {
    DbQuery q;
    q.SetConnection(conn);
    q.SetSQLText("SELECT COUNT(*) AS n FROM " + table);
    q.Open();
    return std::stoll(q.Fields().Items(0)->AsString());
  }
  template <class C>
  C* Add(const std::string& name) {
    auto* o = new C(&page);
    o->SetName(name);
    o->SetConnection(conn);
    return o;
  }
};

inline std::string ProviderName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace mardelle::test
