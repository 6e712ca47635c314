#pragma once
// A logical database connection. It names the database; physical connections
// are borrowed from its program's pool for each operation, so a session
// holds none between requests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/component.h"
#include "data/connection_string.h"
#include "data/field_types.h"
#include "data/pool_owner.h"
#include "data/provider.h"

namespace mardelle {

class DbConnection : public Component {
 public:
  explicit DbConnection(Component* owner = nullptr) : Component(owner) {}
  std::string ClassName() const override { return "DbConnection"; }

  const std::string& ConnectionString() const { return connectionString_; }
  // Changing the string disconnects.
  void SetConnectionString(const std::string& s);
  bool Connected() const { return connected_; }
  // Connecting reaches the database once and throws DataError when it cannot.
  void SetConnected(bool connected);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  int32_t ConnectionTimeout() const { return connectionTimeout_; }
  void SetConnectionTimeout(int32_t s) { connectionTimeout_ = s; }
  int32_t CommandTimeout() const { return commandTimeout_; }
  void SetCommandTimeout(int32_t s) { commandTimeout_ = s; }
  bool KeepConnection() const { return keepConnection_; }
  void SetKeepConnection(bool b) { keepConnection_ = b; }
  bool LoginPrompt() const { return loginPrompt_; }
  void SetLoginPrompt(bool b) { loginPrompt_ = b; }
  uint8_t Attributes() const { return attributes_; }
  void SetAttributes(uint8_t a) { attributes_ = a; }
  ConnectOption ConnectOptions() const { return connectOptions_; }
  void SetConnectOptions(ConnectOption o) { connectOptions_ = o; }
  mardelle::CursorLocation CursorLocation() const { return cursorLocation_; }
  void SetCursorLocation(mardelle::CursorLocation c) { cursorLocation_ = c; }
  const std::string& DefaultDatabase() const { return defaultDatabase_; }
  void SetDefaultDatabase(const std::string& s) { defaultDatabase_ = s; }
  mardelle::IsolationLevel IsolationLevel() const { return isolationLevel_; }
  void SetIsolationLevel(mardelle::IsolationLevel l) { isolationLevel_ = l; }
  ConnectMode Mode() const { return mode_; }
  void SetMode(ConnectMode m) { mode_ = m; }
  const std::string& Provider() const { return provider_; }
  void SetProvider(const std::string& p) { provider_ = p; }

  // User tables and views (connects when needed); throws on failure.
  // Both lists are read within the pool's bounds.
  std::vector<std::string> GetTableNames();
  // The columns of a table, described without reading rows.
  std::vector<std::string> GetFieldNames(const std::string& table);

  // The resolved connection string (data link files read once).
  const ConnectionSpec& Spec();
  // Borrows a physical connection for one operation; marks this connected.
  // A bound in seconds (0: none) tightens the connection timeout.
  ConnectionPool::Lease Acquire(int32_t boundSeconds = 0);
  // The pool Acquire borrows from.
  ConnectionPool& Pool() { return pool_.Of(*this); }

 private:
  PoolLink pool_;
  std::string connectionString_;
  std::optional<ConnectionSpec> spec_;
  bool connected_ = false;
  int32_t connectionTimeout_ = 15;
  int32_t commandTimeout_ = 30;
  bool keepConnection_ = true;
  bool loginPrompt_ = true;
  uint8_t attributes_ = 0;
  ConnectOption connectOptions_ = ConnectOption::ConnectUnspecified;
  mardelle::CursorLocation cursorLocation_ = mardelle::CursorLocation::UseClient;
  std::string defaultDatabase_;
  mardelle::IsolationLevel isolationLevel_ = mardelle::IsolationLevel::CursorStability;
  ConnectMode mode_ = ConnectMode::Unknown;
  std::string provider_;
};

// The real name of a table in the database: as given when it exists, else the
// one that matches it in any letter case; throws when there is none.
std::string ResolveTableName(PhysicalConnection& conn, const std::string& table);

}  // namespace mardelle
