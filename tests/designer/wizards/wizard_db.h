#pragma once
// A page holding one database connection over a fresh SQLite file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "data/connection.h"
#include "data/query.h"
#include "designer/editing/editing_page.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "pg_server.h"

namespace mardelle::test {

class WizardPage : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/mardelle-wizard-XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    file_ = tmpl;
    connection_ = static_cast<WebDBConnection*>(Place(page_, kConnection, "DBConnection1", 0, 0));
    connection_->SetConnectionString("Provider=SQLite;Data Source=" + file_);
  }
  void TearDown() override { std::remove(file_.c_str()); }

  // Points the connection at the tests' PostgreSQL server; false when there
  // is none, which fails the test in CI.
  bool UsePostgreSql() {
    test::PgServer* server = test::PgServer::Get();
    if (!server) {
      if (test::InCi()) ADD_FAILURE() << "PostgreSQL is needed in CI: " << test::PgServer::Error();
      return false;
    }
    connection_->SetConnectionString(server->ConnectionString());
    return true;
  }

  void Exec(const std::string& sql) {
    DbQuery q;
    q.SetConnection(connection_);
    q.SetSQLText(sql);
    q.ExecSQL();
  }

  // The page's objects after the connection, by name.
  std::vector<std::string> Created() const {
    std::vector<std::string> names;
    for (int i = 1; i < page_.ComponentCount(); ++i) names.push_back(page_.Components(i)->Name());
    return names;
  }

  template <class T>
  T* Object(const std::string& name) const {
    return AsPageObject<T>(page_.FindComponentExact(name));
  }

  TMainWebForm page_;
  WebDBConnection* connection_ = nullptr;
  std::string file_;
};

}  // namespace mardelle::test

namespace mardelle::test {

// A case's description as a test name: letters and digits only.
inline std::string TestName(const std::string& what) {
  std::string out;
  bool upper = true;
  for (char ch : what) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      upper = false;
    } else {
      upper = true;
    }
  }
  return out;
}

}  // namespace mardelle::test
