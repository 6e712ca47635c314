#pragma once
#include <chrono>

#include "data/provider.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mardelle {

class SqliteConnection : public PhysicalConnection {
 public:
  explicit SqliteConnection(const ConnectionSpec& spec);
  ~SqliteConnection() override;

  std::vector<ColumnInfo> Describe(const std::string& sql) override;
  QueryResult Execute(const std::string& sql, const std::vector<Variant>& params, int64_t maxRows,
                      bool requireRows) override;
  std::vector<std::string> TableNames() override;
  std::vector<std::string> PrimaryKey(const std::string& table) override;
  std::optional<std::vector<std::string>> IndexColumns(const std::string& table,
                                                       const std::string& index) override;
  std::string RowIdColumn(const std::string& table) override;
  std::string Placeholder(int n) const override { return "?" + std::to_string(n); }
  void SetCommandTimeout(int seconds) override;
  void SetReadOnly(bool on) override;
  void SetReadByteLimit(int64_t bytes) override;
  // A connection refused a write leaves the pool: SQLite keeps a file it
  // opened read-only that way, and a new connection sees permissions fixed since.
  bool Broken() const override { return db_ == nullptr || writeRefused_; }

  // Field type for a declared column type ("VARCHAR(20)", "INTEGER", ...).
  static uint8_t TypeFromDeclared(const std::string& decl, int32_t& size);

 private:
  sqlite3_stmt* Prepare(const std::string& sql);
  std::vector<ColumnInfo> Columns(sqlite3_stmt* st);
  [[noreturn]] void Fail(const std::string& context);
  static int Progress(void* self);
  // Virtual machine steps between two looks at the clock.
  static constexpr int kProgressSteps = 20000;
  static constexpr int kGuardedProgressSteps = 8;

  sqlite3* db_ = nullptr;
  std::string path_;  // the database file, for the server's log
  bool writeRefused_ = false;
  int timeoutSec_ = 30;
  bool readOnly_ = false;
  int64_t byteLimit_ = 0;
  int defaultLengthLimit_ = 0;  // SQLite's own cap on one value
  std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace mardelle
