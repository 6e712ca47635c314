#include "model/properties/editors/data_preview.h"

#include <cstdlib>

#include "core/text_lines.h"
#include "data/connection.h"
#include "data/data_error.h"
#include "data/parameters.h"
#include "data/plain_read.h"
#include "data/query.h"
#include "data/table.h"

namespace mardelle {

namespace {

// The query's text with its ":name" parameters as the provider's
// placeholders, and their values in that order.
std::string BindQuery(const DbQuery& q, PhysicalConnection& conn, std::vector<Variant>& values) {
  std::string sql = q.SQLText(), out;
  size_t at = 0;
  int n = 0;
  for (const SqlParamRef& ref : FindSqlParameters(sql)) {
    out += sql.substr(at, ref.pos - at) + conn.Placeholder(++n);
    Parameter* p = q.Parameters().FindParam(ref.name);
    values.push_back(p ? p->Value() : Variant());
    at = ref.pos + ref.length;
  }
  out += sql.substr(at);
  // A closing ";" would end the statement inside the paging one.
  return std::string(Trim(WithoutClosingSemicolons(std::move(out))));
}

}  // namespace

ConnectionPool::Lease PreviewRows::Acquire() {
  ConnectionPool::Lease lease;
  if (DbConnection* c = ds_.Connection())
    lease = c->Acquire();
  else if (ds_.ConnectionString().empty())
    throw DataError("The data set " + ds_.Name() + " has no connection.");
  else
    lease = ConnectionPool::Instance().Acquire(ResolveConnectionString(ds_.ConnectionString()), 15);
  // A pooled connection keeps the timeout its last user set.
  lease->SetCommandTimeout(ds_.CommandTimeout());
  return lease;
}

PreviewRows::PreviewRows(DataSet& dataSet) : ds_(dataSet) {
  auto lease = Acquire();
  if (auto* q = dynamic_cast<DbQuery*>(&ds_)) {
    select_ = BindQuery(*q, *lease, params_);
    if (select_.empty()) throw DataError("The query " + ds_.Name() + " has no SQL text.");
  } else if (auto* t = dynamic_cast<DbTable*>(&ds_)) {
    if (t->TableName().empty()) throw DataError("The table " + ds_.Name() + " names no table.");
    select_ = "SELECT * FROM " + lease->QuoteTable(ResolveTableName(*lease, t->TableName()));
  } else {
    throw DataError("Only tables and queries can be previewed.");
  }
  columns_ = lease->Describe(select_);
  if (columns_.empty())
    throw DataError("The statement of " + ds_.Name() + " returns no rows, so there is nothing to preview.");
  QueryResult count = lease->Execute("SELECT COUNT(*) FROM (" + Inner() + ") preview_rows", params_, 1, true);
  if (!count.rows.empty() && !count.rows[0].empty()) {
    const Variant& v = count.rows[0][0];
    rowCount_ = v.kind() == Variant::Kind::Integer ? v.AsInt() : std::atoll(v.ToText().c_str());
  }
}

// On lines of its own, so that a closing "--" comment ends before the paging text.
std::string PreviewRows::Inner() const { return "\n" + select_ + "\n"; }

PreviewRows::Page& PreviewRows::PageOf(int64_t row) {
  int64_t first = row - row % kPageRows;
  for (auto it = pages_.begin(); it != pages_.end(); ++it)
    if (it->first == first) {
      pages_.splice(pages_.begin(), pages_, it);
      return pages_.front();
    }
  auto lease = Acquire();
  QueryResult r = lease->Execute("SELECT * FROM (" + Inner() + ") preview_rows LIMIT " + std::to_string(kPageRows) +
                                     " OFFSET " + std::to_string(first),
                                 params_, kPageRows, true);
  ++pagesRead_;
  Page page{first, {}};
  page.rows.reserve(r.rows.size());
  for (const Row& values : r.rows) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const Variant& v : values) texts.push_back(v.kind() == Variant::Kind::Bytes ? "(Blob)" : v.ToText());
    page.rows.push_back(std::move(texts));
  }
  pages_.push_front(std::move(page));
  if (pages_.size() > kKeptPages) pages_.pop_back();
  return pages_.front();
}

const std::string& PreviewRows::Text(int64_t row, int column) {
  if (row < 0 || row >= rowCount_ || column < 0 || column >= ColumnCount()) return empty_;
  Page& page = PageOf(row);
  size_t i = static_cast<size_t>(row - page.first);
  if (i >= page.rows.size() || column >= static_cast<int>(page.rows[i].size())) return empty_;
  return page.rows[i][column];
}

}  // namespace mardelle
