#include "data/query.h"

#include "core/text_lines.h"
#include "data/data_error.h"

namespace mardelle {

void DbQuery::SetSQL(TextLines lines) {
  Close();
  sql_ = std::move(lines);
  if (paramCheck_) params_.Rebuild(SqlParameterNames(SQLText()));
}

std::string DbQuery::SQLText() const { return sql_.CrLf(); }

void DbQuery::SetSQLText(const std::string& text) { SetSQL(TextLines::Parse(text)); }

void DbQuery::SetDataSource(mardelle::DataSource* ds) {
  if (ds == dataSource_.Get()) return;
  CheckNoCycle(ds ? ds->DataSet() : nullptr);
  dataSource_.Set(ds);
  if (ds && ds->DataSet()) ds->DataSet()->AddDependent(this);
}

DataSet* DbQuery::MasterDataSet() const {
  mardelle::DataSource* s = dataSource_.Get();
  return s ? s->DataSet() : nullptr;
}

void DbQuery::MasterChanged() {
  if (Active()) Refresh();
}

DataSet::Command DbQuery::Bind(PhysicalConnection& conn, bool withValues) const {
  std::string text = SQLText();
  size_t end = text.find_last_not_of(" \t\r\n;");
  text = end == std::string::npos ? "" : text.substr(0, end + 1);
  if (text.empty()) throw DataError(DisplayName() + " has no SQL.");
  Command cmd;
  if (!paramCheck_) {
    cmd.sql = text;
    return cmd;
  }
  // Each distinct parameter becomes one positional marker, however often it occurs.
  std::vector<const Parameter*> used;
  size_t last = 0;
  DataSet* master = MasterDataSet();
  for (const SqlParamRef& ref : FindSqlParameters(text)) {
    const Parameter* p = params_.FindParam(ref.name);
    if (!p) throw DataError("The parameter \"" + ref.name + "\" of " + DisplayName() + " is not defined.");
    size_t n = 0;
    while (n < used.size() && used[n] != p) ++n;
    if (n == used.size()) {
      used.push_back(p);
      Variant v;
      if (withValues) {
        v = p->Value();
        if (v.IsNull() && master && master->Active())
          if (Field* f = master->FindField(p->Name())) v = f->Value();
      }
      cmd.params.push_back(v);
    }
    cmd.sql += text.substr(last, ref.pos - last) + conn.Placeholder(static_cast<int>(n + 1));
    last = ref.pos + ref.length;
  }
  cmd.sql += text.substr(last);
  return cmd;
}

DataSet::Command DbQuery::BuildSelect(PhysicalConnection& conn) {
  if (DataSet* master = MasterDataSet()) master->AddDependent(this);
  return Bind(conn, true);
}

DataSet::Command DbQuery::BuildDescribe(PhysicalConnection& conn) { return Bind(conn, false); }

int64_t DbQuery::ExecSQL() {
  auto lease = AcquireConnection();
  Command cmd = Bind(*lease, true);
  return lease->Execute(cmd.sql, cmd.params, 0, false).rowsAffected;
}

}  // namespace mardelle
