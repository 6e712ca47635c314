// Opening and paging through a 100,000-row table, per provider: rows fetched
// per second and the memory one cached row costs.
#include <benchmark/benchmark.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/connection.h"
#include "data/query.h"
#include "data/table.h"

namespace {

using namespace mardelle;
constexpr int kRows = 100000;
constexpr int kPage = 20;

void Exec(DbConnection& c, const std::string& sql) {
  DbQuery q;
  q.SetConnection(&c);
  q.SetParamCheck(false);
  q.SetSQLText(sql);
  q.ExecSQL();
}

void Fill(DbConnection& c, bool pg) {
  Exec(c, "DROP TABLE IF EXISTS big");
  Exec(c, "CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(40), price DOUBLE PRECISION, city VARCHAR(40))");
  if (pg)
    Exec(c, "INSERT INTO big SELECT x, 'name ' || x, x * 1.5, 'city ' || (x % 100) FROM generate_series(1, " +
                std::to_string(kRows) + ") AS x");
  else
    Exec(c, "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(kRows) +
                ") INSERT INTO big SELECT x, 'name ' || x, x * 1.5, 'city ' || (x % 100) FROM n");
}

void OpenAndPage(benchmark::State& state, DbConnection& c) {
  int64_t rows = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    DbTable t;
    t.SetConnection(&c);
    t.SetTableName("big");
    t.Open();
    rows += t.RecordCount();
    bytes = t.CachedBytes();
    while (!t.Eof()) {
      benchmark::DoNotOptimize(t.FieldByName("name")->AsString());
      t.MoveBy(kPage);
    }
  }
  state.SetItemsProcessed(rows);
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
  state.counters["bytes_per_cached_row"] = static_cast<double>(bytes) / kRows;
}

// SQLite on a temporary file.
struct SqliteDb {
  std::string file;
  DbConnection conn;
  SqliteDb() {
    char tmpl[] = "/tmp/mardelle-bench-XXXXXX";
    int fd = mkstemp(tmpl);
    close(fd);
    file = tmpl;
    conn.SetConnectionString("Provider=SQLite;Data Source=" + file);
    Fill(conn, false);
  }
  ~SqliteDb() { std::remove(file.c_str()); }
};

void BM_OpenAndPage_SQLite(benchmark::State& state) {
  static SqliteDb db;
  OpenAndPage(state, db.conn);
}
BENCHMARK(BM_OpenAndPage_SQLite)->Unit(benchmark::kMillisecond);

// A private PostgreSQL server, when its binaries are installed.
struct PgDb {
  std::string dir, bin, prefix;
  std::unique_ptr<DbConnection> conn;
  bool ok = false;
  PgDb() {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
      if (std::filesystem::exists(e.path() / "bin/initdb")) bin = (e.path() / "bin").string();
    if (bin.empty()) return;
    char tmpl[] = "/tmp/mardelle-benchpg-XXXXXX";
    if (!mkdtemp(tmpl)) return;
    dir = tmpl;
    if (geteuid() == 0) {
      passwd* pw = getpwnam("postgres");
      if (!pw || chown(dir.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
      prefix = "runuser -u postgres -- ";
    }
    std::string init = prefix + bin + "/initdb -D " + dir + "/data -U bench --auth=trust -E UTF8 --no-locale --no-sync >/dev/null 2>&1";
    std::string start = prefix + bin + "/pg_ctl -D " + dir + "/data -o \"-c listen_addresses='' -c unix_socket_directories=" +
                        dir + " -c fsync=off\" -l " + dir + "/log -w start >/dev/null 2>&1";
    if (std::system(init.c_str()) != 0 || std::system(start.c_str()) != 0) return;
    conn = std::make_unique<DbConnection>();
    conn->SetConnectionString("Provider=PostgreSQL;Host=" + dir + ";Database=postgres;User ID=bench");
    Fill(*conn, true);
    ok = true;
  }
  ~PgDb() {
    conn.reset();  // closes its connections
    if (dir.empty()) return;
    std::system((prefix + bin + "/pg_ctl -D " + dir + "/data -m immediate -w stop >/dev/null 2>&1").c_str());
    std::filesystem::remove_all(dir);
  }
};

void BM_OpenAndPage_PostgreSQL(benchmark::State& state) {
  static PgDb db;
  if (!db.ok) {
    state.SkipWithError("PostgreSQL binaries not available");
    return;
  }
  OpenAndPage(state, *db.conn);
}
BENCHMARK(BM_OpenAndPage_PostgreSQL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
