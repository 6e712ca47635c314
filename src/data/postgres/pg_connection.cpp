#include "data/postgres/pg_connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <memory>

#include "core/paths.h"
#include "data/data_error.h"
#include "data/field_types.h"

namespace mardelle {

namespace {

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;
ResultPtr Wrap(PGresult* r) { return ResultPtr(r, &PQclear); }

// libpq messages end in a line break and may span lines; one line reads better.
std::string OneLine(const char* text) {
  std::string s = text ? text : "";
  std::string out;
  bool space = false;
  for (char c : s) {
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

enum : uint32_t {
  kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
  kOid = 26, kJson = 114, kXml = 142, kFloat4 = 700, kFloat8 = 701, kMoney = 790, kBpchar = 1042,
  kVarchar = 1043, kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestamptz = 1184,
  kInterval = 1186, kTimetz = 1266, kNumeric = 1700, kUuid = 2950, kJsonb = 3802
};

// Server notices ("table does not exist, skipping") are not errors; a web
// server's error log is no place for them.
void IgnoreNotice(void*, const char*) {}

Variant Convert(const char* p, int len, uint32_t oid) {
  std::string s(p, len);
  switch (oid) {
    case kBool: return Variant(s == "t");
    case kInt2: case kInt4: case kInt8: case kOid: {
      int64_t v = 0;
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return Variant(v);
      return Variant(s);
    }
    case kFloat4: case kFloat8: {
      double d = 0;
      auto r = std::from_chars(s.data(), s.data() + s.size(), d);
      if (r.ec == std::errc()) return Variant(d);
      return Variant(s);
    }
    case kNumeric: {
      Variant v = Variant::FromDecimal(s);
      return v.IsNull() ? Variant(s) : v;
    }
    case kBytea: {
      size_t n = 0;
      unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(s.c_str()), &n);
      if (!b) return Variant(s);
      Variant v = Variant::FromBytes(std::string(reinterpret_cast<char*>(b), n));
      PQfreemem(b);
      return v;
    }
    case kDate: {
      double d;
      return TryParseDate(s, d) ? Variant::FromDate(d) : Variant(s);
    }
    case kTime: case kTimetz: {
      double d;
      return TryParseTime(s, d) ? Variant::FromTime(d) : Variant(s);
    }
    case kTimestamp: case kTimestamptz: {
      double d;
      return TryParseDateTime(s, d) ? Variant::FromDateTime(d) : Variant(s);
    }
    default: return Variant(std::move(s));
  }
}

}  // namespace

uint8_t PgConnection::TypeFromOid(uint32_t oid, int typmod, int32_t& size) {
  using FT = FieldType;
  size = 0;
  FT t;
  switch (oid) {
    case kBool: t = FT::Boolean; break;
    case kBytea: t = FT::Blob; break;
    case kInt8: t = FT::Largeint; break;
    case kInt2: t = FT::Smallint; break;
    case kInt4: case kOid: t = FT::Integer; break;
    case kFloat4: case kFloat8: t = FT::Float; break;
    case kNumeric: {
      int precision = typmod >= 4 ? ((typmod - 4) >> 16) & 0xFFFF : 0;
      int scale = typmod >= 4 ? (typmod - 4) & 0xFFFF : 0;
      t = (precision > 0 && precision <= 18 && scale <= 4) ? FT::BCD : FT::FMTBcd;
      size = scale;
      break;
    }
    case kDate: t = FT::Date; break;
    case kTime: case kTimetz: t = FT::Time; break;
    case kTimestamp: case kTimestamptz: t = FT::DateTime; break;
    case kUuid: t = FT::Guid; size = 38; break;
    case kVarchar: case kBpchar:
      if (typmod > 4) {
        t = FT::String;
        size = typmod - 4;
      } else {
        t = FT::Memo;
      }
      break;
    case kName: t = FT::String; size = 64; break;
    case kChar: t = FT::String; size = 1; break;
    case kText: case kJson: case kJsonb: case kXml: t = FT::Memo; break;
    default: t = FT::String; size = 255; break;
  }
  return static_cast<uint8_t>(t);
}

PgConnection::PgConnection(const ConnectionSpec& spec, int connectTimeoutSec) {
  std::string host = spec.Get(kHostKeys);
  std::string port = spec.Get(kPortKeys);
  std::string db = spec.Get(kDatabaseKeys);
  std::string user = spec.Get(kUserKeys);
  std::string password = spec.Get(kPasswordKeys);
  std::string sslmode = spec.Get({"ssl mode", "sslmode"});
  std::string timeout = std::to_string(connectTimeoutSec > 0 ? connectTimeoutSec : 15);
  std::vector<const char*> keys, vals;
  auto add = [&](const char* k, const std::string& v) {
    if (v.empty()) return;
    keys.push_back(k);
    vals.push_back(v.c_str());
  };
  add("host", host);
  add("port", port);
  add("dbname", db);
  add("user", user);
  add("password", password);
  add("sslmode", sslmode);
  add("connect_timeout", timeout);
  static const std::string kEncoding = "UTF8", kOptions = "-c DateStyle=ISO,YMD -c IntervalStyle=iso_8601";
  add("client_encoding", kEncoding);
  add("options", kOptions);
  keys.push_back(nullptr);
  vals.push_back(nullptr);
  Connect(keys, vals, connectTimeoutSec > 0 ? connectTimeoutSec : 15);
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    // The message may reach a browser: a socket folder is not named in it.
    std::string msg = !conn_ ? "out of memory"
                      : PQstatus(conn_) != CONNECTION_BAD ? "timeout expired"
                                                          : WithoutFolders(OneLine(PQerrorMessage(conn_)));
    PQfinish(conn_);
    conn_ = nullptr;
    std::string where = host.empty() || host[0] == '/' ? "" : " at " + host + (port.empty() ? "" : ":" + port);
    throw DataError("Cannot connect to the database server" + where + ": " + msg);
  }
  PQsetNoticeProcessor(conn_, &IgnoreNotice, nullptr);
}

void PgConnection::Connect(const std::vector<const char*>& keys, const std::vector<const char*>& vals,
                           int timeoutSec) {
  // libpq's own connect_timeout counts per address and per step, and a
  // server that accepts and never answers holds a blocking connect for all
  // of it: the whole connect keeps to one deadline here.
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + seconds(timeoutSec);
  conn_ = PQconnectStartParams(keys.data(), vals.data(), 0);
  if (!conn_) return;
  PostgresPollingStatusType st = PGRES_POLLING_WRITING;
  while (PQstatus(conn_) != CONNECTION_BAD && st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0) return;
    pollfd p{PQsocket(conn_), static_cast<short>(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready == 0) return;
    if (ready < 0 && errno != EINTR) return;
    st = PQconnectPoll(conn_);
  }
}

PgConnection::~PgConnection() { PQfinish(conn_); }

bool PgConnection::Broken() const {
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return true;
  if (PQtransactionStatus(conn_) != PQTRANS_IDLE) return false;
  // An idle connection has nothing to read: bytes or a hang-up mean the
  // server has ended it (stopped, restarted, or the session was terminated).
  pollfd p{PQsocket(conn_), POLLIN, 0};
  return ::poll(&p, 1, 0) != 0;
}

void PgConnection::Fail(const std::string& context, const PGresult* res) {
  std::string msg = OneLine(res ? PQresultErrorMessage(res) : PQerrorMessage(conn_));
  if (msg.empty()) msg = OneLine(PQerrorMessage(conn_));
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  if (state && std::strcmp(state, "57014") == 0) msg = "the command took longer than its timeout";
  if (msg.rfind("ERROR: ", 0) == 0) msg = msg.substr(7);
  msg = LostOrAsIs(msg);
  throw DataError(context.empty() ? msg : context + ": " + msg);
}

std::string PgConnection::LostOrAsIs(const std::string& msg) const {
  // libpq's own words do not say which server went away.
  if (conn_ && PQstatus(conn_) == CONNECTION_BAD) return "The connection to the database server was lost: " + msg;
  return msg;
}

void PgConnection::SetCommandTimeout(int seconds) { wantedTimeoutSec_ = seconds > 0 ? seconds : 0; }

void PgConnection::SetReadOnly(bool on) { readOnly_ = on; }

void PgConnection::ApplySessionTimeout() {
  if (wantedTimeoutSec_ == timeoutSec_) return;
  std::string sql = "SET statement_timeout = " + std::to_string(wantedTimeoutSec_ * 1000);
  auto r = Wrap(Collect(PQsendQuery(conn_, sql.c_str())));
  if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) Fail("", r.get());
  timeoutSec_ = wantedTimeoutSec_;
}

void PgConnection::AwaitInput() {
  using namespace std::chrono;
  if (!hasDeadline_ || !conn_) return;
  while (PQisBusy(conn_)) {
    const auto left = duration_cast<milliseconds>(deadline_ - steady_clock::now()).count();
    pollfd p{PQsocket(conn_), POLLIN, 0};
    const int ready = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      // Its own timer would have ended the statement by now: the server is
      // not answering, and the connection is in the middle of a request.
      PQfinish(conn_);
      conn_ = nullptr;
      throw DataError("the command took longer than its timeout");
    }
    if (ready < 0 || !PQconsumeInput(conn_)) return;  // PQgetResult reports the loss
  }
}

PGresult* PgConnection::Collect(int sent) {
  if (!sent) return nullptr;
  ResultPtr kept = Wrap(nullptr);
  for (;;) {
    AwaitInput();
    PGresult* r = PQgetResult(conn_);
    if (!r) return kept.release();
    if (kept && PQresultStatus(kept.get()) == PGRES_FATAL_ERROR) {
      PQclear(r);
      continue;
    }
    kept = Wrap(r);
  }
}

// A session setting changed by an earlier statement (set_config(..., false)
// turns default_transaction_read_only or statement_timeout back) cannot
// reach a read that sets its guards in its own transaction: READ ONLY for
// the transaction itself and SET LOCAL for the limits. Rolling back and
// discarding the session's state after it leaves nothing of the statement
// for the next read or the next user of the pooled connection (settings,
// advisory locks, sequences' cached values).
class PgConnection::OwnRead {
 public:
  explicit OwnRead(PgConnection& c) : c_(c) {
    if (c_.inOwnRead_) return;
    if (!c_.readOnly_) {
      c_.ApplySessionTimeout();
      return;
    }
    std::string begin = "BEGIN READ ONLY; SET LOCAL statement_timeout = " +
                        std::to_string(c_.wantedTimeoutSec_ * 1000) + "; SET LOCAL work_mem = '4MB'";
    const int64_t kb = c_.byteLimit_ > 0 ? std::max<int64_t>(c_.byteLimit_ / 1024, 1) : 0;
    if (kb > 0 && c_.tempLimitAllowed_ == 1) begin += "; SET LOCAL temp_file_limit = '" + std::to_string(kb) + "kB'";
    if (c_.wantedTimeoutSec_ > 0) {
      // A second past the server's own timer, for a server that stops answering.
      c_.hasDeadline_ = true;
      c_.deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(c_.wantedTimeoutSec_ + 1);
    }
    Run(begin, true);
    active_ = c_.inOwnRead_ = true;
    if (kb > 0 && c_.tempLimitAllowed_ == -1) {
      // Only a superuser (or one granted it) may cap temporary files.
      const std::string cap = "SAVEPOINT temp_cap; SET LOCAL temp_file_limit = '" + std::to_string(kb) + "kB'";
      c_.tempLimitAllowed_ = Run(cap, false) ? 1 : 0;
      Run(c_.tempLimitAllowed_ ? "RELEASE SAVEPOINT temp_cap" : "ROLLBACK TO SAVEPOINT temp_cap", true);
    }
  }
  ~OwnRead() {
    if (!active_) return;
    c_.inOwnRead_ = false;
    c_.deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    try {
      Wrap(c_.Collect(PQsendQuery(c_.conn_, "ROLLBACK")));
      Wrap(c_.Collect(PQsendQuery(c_.conn_, "DISCARD ALL")));
    } catch (const DataError&) {
      // The connection has been left; the pool drops it.
    }
    c_.hasDeadline_ = false;
    c_.timeoutSec_ = -1;
  }
  OwnRead(const OwnRead&) = delete;
  OwnRead& operator=(const OwnRead&) = delete;

 private:
  // False when the server refused it; with mustSucceed, ends the read and throws.
  bool Run(const std::string& sql, bool mustSucceed) {
    ResultPtr r = Wrap(nullptr);
    try {
      r = Wrap(c_.Collect(PQsendQuery(c_.conn_, sql.c_str())));
    } catch (const DataError&) {
      c_.hasDeadline_ = c_.inOwnRead_ = active_ = false;
      throw;
    }
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK) return true;
    if (!mustSucceed) return false;
    std::string msg = OneLine(PQresultErrorMessage(r.get()));
    try {
      Wrap(c_.Collect(PQsendQuery(c_.conn_, "ROLLBACK")));
    } catch (const DataError&) {
    }
    c_.hasDeadline_ = c_.inOwnRead_ = active_ = false;
    if (msg.rfind("ERROR: ", 0) == 0) msg = msg.substr(7);
    throw DataError(c_.LostOrAsIs(msg.empty() ? OneLine(PQerrorMessage(c_.conn_)) : msg));
  }

  PgConnection& c_;
  bool active_ = false;
};

std::vector<ColumnInfo> PgConnection::Columns(const PGresult* res) {
  int n = PQnfields(res);
  std::vector<ColumnInfo> cols(n);
  for (int i = 0; i < n; ++i) {
    ColumnInfo& c = cols[i];
    c.name = PQfname(res, i);
    c.type = TypeFromOid(PQftype(res, i), PQfmod(res, i), c.size);
    c.tableOid = PQftable(res, i);
    c.tableColumn = PQftablecol(res, i);
  }
  return cols;
}

void PgConnection::PrepareUnnamed(const std::string& sql, const std::vector<Variant>& params) {
  std::vector<Oid> types(params.size(), 0);
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].kind() == Variant::Kind::Bytes) types[i] = kBytea;
    // A fraction must not be parsed as the integer the server may infer.
    else if (params[i].kind() == Variant::Kind::Float) types[i] = kFloat8;
  auto r = Wrap(Collect(PQsendPrepare(conn_, "", sql.c_str(), static_cast<int>(params.size()), types.data())));
  if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) Fail("", r.get());
}

std::vector<ColumnInfo> PgConnection::Describe(const std::string& sql) {
  OwnRead read(*this);
  auto r = Wrap(Collect(PQsendPrepare(conn_, "", sql.c_str(), 0, nullptr)));
  if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) Fail("", r.get());
  auto d = Wrap(Collect(PQsendDescribePrepared(conn_, "")));
  if (PQresultStatus(d.get()) != PGRES_COMMAND_OK) Fail("", d.get());
  return Columns(d.get());
}

QueryResult PgConnection::Execute(const std::string& sql, const std::vector<Variant>& params,
                                  int64_t maxRows, bool requireRows) {
  OwnRead read(*this);
  PrepareUnnamed(sql, params);
  QueryResult out;
  if (requireRows) {
    auto d = Wrap(Collect(PQsendDescribePrepared(conn_, "")));
    if (PQresultStatus(d.get()) != PGRES_COMMAND_OK) Fail("", d.get());
    if (PQnfields(d.get()) == 0) throw DataError("The statement returns no rows; run it with ExecSQL.");
  }
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size());
  std::vector<int> lengths(params.size()), formats(params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    const Variant& v = params[i];
    if (v.IsNull()) {
      values[i] = nullptr;
      continue;
    }
    if (v.kind() == Variant::Kind::Bytes) {
      texts[i] = v.Bytes();
      formats[i] = 1;
    } else {
      texts[i] = v.kind() == Variant::Kind::Boolean ? (v.AsBool() ? "true" : "false") : v.ToText();
      // Text parameters end at a NUL byte; refuse rather than cut the value.
      if (texts[i].find('\0') != std::string::npos)
        throw DataError("A text value holds a NUL character, which the database cannot store.");
    }
    values[i] = texts[i].data();
    lengths[i] = static_cast<int>(texts[i].size());
  }
  int n = static_cast<int>(params.size());
  ReadByteBudget budget(byteLimit_);
  auto addRows = [&](const PGresult* res) {
    int nf = PQnfields(res);
    for (int r = 0; r < PQntuples(res); ++r) {
      Row row(nf);
      for (int c = 0; c < nf; ++c) {
        budget.Take(PQgetlength(res, r, c));
        if (!PQgetisnull(res, r, c)) row[c] = Convert(PQgetvalue(res, r, c), PQgetlength(res, r, c), PQftype(res, c));
      }
      out.rows.push_back(std::move(row));
    }
  };
  if (maxRows <= 0 && byteLimit_ <= 0) {
    auto r = Wrap(Collect(PQsendQueryPrepared(conn_, "", n, values.data(), lengths.data(), formats.data(), 0)));
    ExecStatusType st = PQresultStatus(r.get());
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) Fail("", r.get());
    out.columns = Columns(r.get());
    addRows(r.get());
    const char* affected = PQcmdTuples(r.get());
    out.rowsAffected = affected && *affected ? std::atoll(affected) : 0;
    return out;
  }
  // Row by row, so that a limit stops the transfer instead of trimming it.
  if (!PQsendQueryPrepared(conn_, "", n, values.data(), lengths.data(), formats.data(), 0)) Fail("", nullptr);
  PQsetSingleRowMode(conn_);
  std::string error;
  bool haveColumns = false, cancelled = false, tooLarge = false;
  auto cancel = [&] {
    if (cancelled) return;
    if (PGcancel* c = PQgetCancel(conn_)) {
      char buf[256];
      PQcancel(c, buf, sizeof buf);
      PQfreeCancel(c);
    }
    cancelled = true;
  };
  auto full = [&] { return maxRows > 0 && static_cast<int64_t>(out.rows.size()) >= maxRows; };
  // The results are read to the end either way, so the connection stays usable.
  for (;;) {
    AwaitInput();
    PGresult* raw = PQgetResult(conn_);
    if (!raw) break;
    auto r = Wrap(raw);
    ExecStatusType st = PQresultStatus(r.get());
    if (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK) {
      if (!haveColumns) {
        out.columns = Columns(r.get());
        haveColumns = true;
      }
      if (!full() && !tooLarge) {
        try {
          addRows(r.get());
        } catch (const ReadTooLarge&) {
          tooLarge = true;
          out.rows.clear();
          cancel();
        }
      }
      if (full() && st == PGRES_SINGLE_TUPLE) cancel();
    } else if (st == PGRES_COMMAND_OK) {
      const char* affected = PQcmdTuples(r.get());
      out.rowsAffected = affected && *affected ? std::atoll(affected) : 0;
    } else if (!cancelled && error.empty()) {
      error = OneLine(PQresultErrorMessage(r.get()));
      if (error.rfind("ERROR: ", 0) == 0) error = error.substr(7);
    }
  }
  if (tooLarge) ThrowReadTooLarge(byteLimit_);
  if (!error.empty()) throw DataError(LostOrAsIs(error));
  if (!haveColumns) {
    auto d = Wrap(Collect(PQsendDescribePrepared(conn_, "")));
    out.columns = Columns(d.get());
  }
  return out;
}

void PgConnection::ResolveBaseColumns(std::vector<ColumnInfo>& columns) {
  std::string oids;
  for (auto& c : columns)
    if (c.tableOid) oids += (oids.empty() ? "" : ",") + std::to_string(c.tableOid);
  if (oids.empty()) return;
  QueryResult r = Execute(
      "SELECT c.oid, CASE WHEN n.nspname = 'public' THEN c.relname ELSE n.nspname || '.' || c.relname END, "
      "a.attnum, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
      "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE a.attrelid = ANY(('{' || $1 || '}')::oid[]) "
      "AND a.attnum > 0",
      {Variant(oids)}, 0, true);
  for (auto& c : columns) {
    if (!c.tableOid) continue;
    for (auto& row : r.rows)
      if (row[0].AsInt() == c.tableOid && row[2].AsInt() == c.tableColumn) {
        c.baseTable = row[1].ToText();
        c.baseColumn = row[3].ToText();
      }
  }
}

std::string PgConnection::QuoteTable(const std::string& table) const {
  size_t dot = table.find('.');
  if (dot == std::string::npos) return QuoteIdentifier(table);
  return QuoteIdentifier(table.substr(0, dot)) + "." + QuoteIdentifier(table.substr(dot + 1));
}

std::vector<std::string> PgConnection::TableNames() {
  QueryResult r = Execute(
      "SELECT CASE WHEN table_schema = 'public' THEN table_name ELSE table_schema || '.' || table_name END "
      "FROM information_schema.tables WHERE table_schema NOT IN ('pg_catalog', 'information_schema') "
      "AND table_schema NOT LIKE 'pg\\_%' ORDER BY 1",
      {}, 0, true);
  std::vector<std::string> out;
  for (auto& row : r.rows) out.push_back(row[0].ToText());
  return out;
}

std::vector<std::string> PgConnection::PrimaryKey(const std::string& table) {
  QueryResult r = Execute(
      "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
      "AND a.attnum = ANY(i.indkey) WHERE i.indrelid = to_regclass($1) AND i.indisprimary "
      "ORDER BY array_position(i.indkey::int2[], a.attnum)",
      {Variant(QuoteTable(table))}, 0, true);
  std::vector<std::string> out;
  for (auto& row : r.rows) out.push_back(row[0].ToText());
  return out;
}

std::optional<std::vector<std::string>> PgConnection::IndexColumns(const std::string& table,
                                                                   const std::string& index) {
  QueryResult r = Execute(
      "SELECT a.attname FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid "
      "LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
      "WHERE i.indrelid = to_regclass($1) AND lower(ic.relname) = lower($2) "
      "ORDER BY array_position(i.indkey::int2[], a.attnum)",
      {Variant(QuoteTable(table)), Variant(index)}, 0, true);
  if (r.rows.empty()) return std::nullopt;
  std::vector<std::string> out;
  for (auto& row : r.rows)
    if (!row[0].IsNull()) out.push_back(row[0].ToText());
  return out;
}

}  // namespace mardelle
