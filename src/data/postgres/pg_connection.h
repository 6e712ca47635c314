#pragma once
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

  pg_conn* conn_ = nullptr;
  int timeoutSec_ = -1;
  bool readOnly_ = false;
  int64_t byteLimit_ = 0;
};

}  // namespace mardelle
