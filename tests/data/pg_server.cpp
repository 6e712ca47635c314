#include "pg_server.h"
#include "http_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include "data/connection.h"
#include "data/provider.h"
#include "data/query.h"

namespace mardelle::test {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<PgServer> g_server;
std::string g_error;
bool g_tried = false;
std::mutex g_mu;

std::string FindBinDir() {
  const char* env = std::getenv("MARDELLE_PG_BIN");
  if (env && *env && fs::exists(fs::path(env) / "initdb")) return env;
  std::string best;
  std::error_code ec;
  for (auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    fs::path bin = e.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best) best = bin.string();
  }
  return best;
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

}  // namespace

bool InCi() {
  const char* ci = std::getenv("CI");
  if (!ci || !*ci) return false;
  std::string v = ci;
  return v != "false" && v != "0";
}

const std::string& PgServer::Error() { return g_error; }

PgServer* PgServer::Get() {
  std::lock_guard<std::mutex> lock(g_mu);
  if (g_tried) return g_server.get();
  g_tried = true;
  auto server = std::make_unique<PgServer>();
  server->bin_ = FindBinDir();
  if (server->bin_.empty()) {
    g_error = "PostgreSQL server binaries (initdb, pg_ctl) were not found under /usr/lib/postgresql.";
    return nullptr;
  }
  char tmpl[] = "/tmp/mardelle-pg-XXXXXX";
  if (!mkdtemp(tmpl)) {
    g_error = "cannot create a temporary folder";
    return nullptr;
  }
  server->dir_ = tmpl;
  // The server refuses to run as root; it then runs as the postgres user.
  std::string prefix;
  if (geteuid() == 0) {
    passwd* pw = getpwnam("postgres");
    if (!pw) {
      g_error = "running as root and there is no postgres user to run the server";
      return nullptr;
    }
    if (chown(server->dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      g_error = "cannot hand the temporary folder to the postgres user";
      return nullptr;
    }
    server->asPostgres_ = true;
    prefix = "runuser -u postgres -- ";
  }
  std::string pwfile = server->dir_ + "/pw";
  {
    std::ofstream(pwfile) << "secret\n";
  }
  if (server->asPostgres_) {
    passwd* pw = getpwnam("postgres");
    if (chown(pwfile.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      g_error = "cannot hand the password file to the postgres user";
      return nullptr;
    }
  }
  std::string data = server->dir_ + "/data", log = server->dir_ + "/log";
  std::string init = prefix + Quote(server->bin_ + "/initdb") + " -D " + Quote(data) +
                     " -U mardelle --auth=scram-sha-256 --pwfile=" + Quote(pwfile) +
                     " -E UTF8 --no-locale --no-sync > " + Quote(server->dir_ + "/initdb.log") + " 2>&1";
  if (std::system(init.c_str()) != 0) {
    g_error = "initdb failed; see " + server->dir_ + "/initdb.log";
    return nullptr;
  }
  if (!server->Start()) {
    g_error = "the PostgreSQL server did not start; see " + log;
    return nullptr;
  }
  g_server = std::move(server);
  return g_server.get();
}

bool PgServer::Start() {
  std::string prefix = asPostgres_ ? "runuser -u postgres -- " : "";
  std::string opts = "-c listen_addresses='' -c unix_socket_directories=" + dir_ +
                     " -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=100";
  std::string start = prefix + Quote(bin_ + "/pg_ctl") + " -D " + Quote(dir_ + "/data") + " -o " + Quote(opts) +
                      " -l " + Quote(dir_ + "/log") + " -w -t 60 start > /dev/null 2>&1";
  return std::system(start.c_str()) == 0;
}

bool PgServer::Stop(const std::string& mode) {
  std::string prefix = asPostgres_ ? "runuser -u postgres -- " : "";
  std::string stop = prefix + Quote(bin_ + "/pg_ctl") + " -D " + Quote(dir_ + "/data") + " -m " + Quote(mode) +
                     " -w -t 60 stop > /dev/null 2>&1";
  return std::system(stop.c_str()) == 0;
}

void PgServer::StopAll() {
  std::lock_guard<std::mutex> lock(g_mu);
  if (!g_server) return;
  std::string prefix = g_server->asPostgres_ ? "runuser -u postgres -- " : "";
  std::string stop = prefix + Quote(g_server->bin_ + "/pg_ctl") + " -D " + Quote(g_server->dir_ + "/data") +
                     " -m immediate -w stop > /dev/null 2>&1";
  std::system(stop.c_str());
  std::error_code ec;
  fs::remove_all(g_server->dir_, ec);
  g_server.reset();
}

std::string PgServer::ConnectionString(const std::string& password) const {
  return "Provider=PostgreSQL;Host=" + dir_ + ";Database=postgres;User ID=mardelle;Password=" + password;
}

namespace {
// Stops the server when the program's tests end, failed or not.
class PgEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { PgServer::StopAll(); }
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new PgEnvironment);
}  // namespace

void Exec(const std::string& connectionString, const std::string& sql) {
  DbConnection conn;
  conn.SetConnectionString(connectionString);
  DbQuery q;
  q.SetConnection(&conn);
  q.SetParamCheck(false);
  q.SetSQLText(sql);
  q.ExecSQL();
}

}  // namespace mardelle::test
