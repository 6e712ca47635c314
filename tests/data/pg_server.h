#pragma once
// A private PostgreSQL server for the tests of one program: started on first
// use in a temporary folder, stopped when the program's tests end.
#include <string>

namespace mardelle::test {

class PgServer {
 public:
  // The running server, started now if needed; nullptr when the binaries are
  // missing or it cannot start (Error() says why).
  static PgServer* Get();
  static const std::string& Error();
  static void StopAll();

  // Superuser connection string for the database "postgres".
  std::string ConnectionString(const std::string& password = "secret") const;
  const std::string& SocketDir() const { return dir_; }
  // Stops the server with pg_ctl's shutdown mode ("fast" ends the sessions)
  // and starts it again on the same data; false when pg_ctl fails.
  bool Stop(const std::string& mode);
  bool Start();

 private:
  std::string dir_;
  std::string bin_;
  bool asPostgres_ = false;
};

// True when running under CI (CI is set and not "false"/"0").
bool InCi();

// Runs one statement on a fresh connection (test set-up; no parameters).
void Exec(const std::string& connectionString, const std::string& sql);

}  // namespace mardelle::test
