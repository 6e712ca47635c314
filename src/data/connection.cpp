#include "data/connection.h"

#include "data/data_error.h"

namespace mardelle {

void DbConnection::SetConnectionString(const std::string& s) {
  if (s == connectionString_) return;
  connected_ = false;
  spec_.reset();
  connectionString_ = s;
}

const ConnectionSpec& DbConnection::Spec() {
  if (!spec_) {
    if (connectionString_.empty()) throw DataError("The connection \"" + Name() + "\" has no connection string.");
    spec_ = ResolveConnectionString(connectionString_, Pool().DataLinkFolder());
  }
  return *spec_;
}

ConnectionPool::Lease DbConnection::Acquire(int32_t boundSeconds) {
  ConnectionPool::Lease lease = Pool().Acquire(Spec(), TighterLimit(connectionTimeout_, boundSeconds));
  connected_ = true;
  return lease;
}

void DbConnection::SetConnected(bool connected) {
  if (!connected) {
    connected_ = false;
    return;
  }
  if (connected_) return;
  Acquire();
}

std::vector<std::string> DbConnection::GetTableNames() {
  auto lease = Acquire();
  lease.Bound(commandTimeout_, {});
  return lease->TableNames();
}

std::vector<std::string> DbConnection::GetFieldNames(const std::string& table) {
  auto lease = Acquire();
  lease.Bound(commandTimeout_, {});
  std::string real = ResolveTableName(*lease, table);
  std::vector<std::string> names;
  for (auto& c : lease->Describe("SELECT * FROM " + lease->QuoteTable(real))) names.push_back(c.name);
  return names;
}

std::string ResolveTableName(PhysicalConnection& conn, const std::string& table) {
  if (table.empty()) throw DataError("No table name is given.");
  std::vector<std::string> names = conn.TableNames();
  std::string match;
  for (const std::string& n : names) {
    if (n == table) return n;
    if (match.empty() && SameTextNoCase(n, table)) match = n;
  }
  if (match.empty()) throw DataError("The table \"" + table + "\" does not exist.");
  return match;
}

}  // namespace mardelle
