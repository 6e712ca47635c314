#pragma once
#include <chrono>
#include <vector>

#include "data/provider.h"

struct pg_conn;
struct pg_result;

namespace mardelle {

class PgConnection : public PhysicalConnection {
 public:
  PgConnection(const ConnectionSpec& spec, int connectTimeoutSec);
  ~PgConnection() override;

  std::vector<ColumnInfo> Describe(const std::string& sql) override;
  QueryResult Execute(const std::string& sql, const std::vector<Variant>& params, int64_t maxRows,
                      bool requireRows) override;
  void ResolveBaseColumns(std::vector<ColumnInfo>& columns) override;
  std::vector<std::string> TableNames() override;
  std::vector<std::string> PrimaryKey(const std::string& table) override;
  std::optional<std::vector<std::string>> IndexColumns(const std::string& table,
                                                       const std::string& index) override;
  std::string RowIdColumn(const std::string&) override { return ""; }
  std::string Placeholder(int n) const override { return "$" + std::to_string(n); }
  std::string QuoteTable(const std::string& table) const override;
  void SetCommandTimeout(int seconds) override;
  void SetReadOnly(bool on) override;
  void SetReadByteLimit(int64_t bytes) override { byteLimit_ = bytes; }
  bool Broken() const override;

  // Field type and size for a column's type oid and modifier.
  static uint8_t TypeFromOid(uint32_t oid, int typmod, int32_t& size);

 private:
  std::vector<ColumnInfo> Columns(const pg_result* res);
  void PrepareUnnamed(const std::string& sql, const std::vector<Variant>& params);
  [[noreturn]] void Fail(const std::string& context, const pg_result* res);
  // The message, saying so when the server has gone.
  std::string LostOrAsIs(const std::string& msg) const;
  // Connects within the timeout, however the server answers (or does not).
  void Connect(const std::vector<const char*>& keys, const std::vector<const char*>& vals, int timeoutSec);
  // A read-only statement's own transaction and limits; its end undoes what
  // the statement did to the session.
  class OwnRead;
  // Gives the session the wanted statement timeout (statements not read-only).
  void ApplySessionTimeout();
  // Waits for the server's answer, within the read's deadline when it has
  // one: a server that stops answering is left, the connection with it.
  void AwaitInput();
  // The results of what was just sent (sent: what the send returned), as
  // PQexec gives them: the first error, else the last result.
  pg_result* Collect(int sent);

  pg_conn* conn_ = nullptr;
  int timeoutSec_ = -1;  // the session's statement_timeout; -1: not known
  int wantedTimeoutSec_ = 0;
  bool readOnly_ = false;
  bool inOwnRead_ = false;
  bool hasDeadline_ = false;
  std::chrono::steady_clock::time_point deadline_{};
  int tempLimitAllowed_ = -1;  // whether this user may cap temporary files; -1: not known
  int64_t byteLimit_ = 0;
};

}  // namespace mardelle
