#pragma once
// The page's database objects: a connection, tables and queries. Each table
// and query owns the one data source that data-aware controls link to, and
// its persistent fields.
#include <cstdint>
#include <string>

#include "data/connection.h"
#include "data/field.h"
#include "data/query.h"
#include "data/table.h"
#include "web/controls/data_link.h"

namespace mardelle {

// A data set's own data source; a page stores a link to it as the name of
// the data set that owns it.
class WebDataSource : public DataSource, public DataLinkTarget {
 public:
  using DataSource::DataSource;
  std::string ClassName() const override { return "WebDataSource"; }
  std::string LinkName() const override { return Owner() ? Owner()->Name() : std::string(); }
};

class WebDBConnection : public DbConnection {
 public:
  using DbConnection::DbConnection;
  std::string ClassName() const override { return "WebDBConnection"; }
  bool SavedConnected = false;  // the state it was saved in; never applied
  int32_t Left = 0, Top = 0;    // icon position on the design surface
};

// What tables and queries share: the saved state, link names waiting to be
// resolved, the icon position and the own data source.
template <class Base>
class WebDataSetBase : public Base {
 public:
  explicit WebDataSetBase(Component* owner) : Base(owner), ownDataSource_(new WebDataSource(this)) {
    ownDataSource_->SetDataSet(this);
  }
  WebDataSource* OwnDataSource() const { return ownDataSource_; }

  bool SavedActive = false;      // applied after every load and paste
  std::string ConnectionName;    // until the links are resolved
  int32_t Left = 0, Top = 0;

  // A persistent data field of the given type and name, attached at the end
  // (the data set is closed first). Throws DataError for a type without fields.
  Field* AddField(uint8_t type, const std::string& name);

 private:
  WebDataSource* ownDataSource_;  // owned as a component of the data set
};

class WebTable : public WebDataSetBase<DbTable> {
 public:
  using WebDataSetBase::WebDataSetBase;
  std::string ClassName() const override { return "WebTable"; }
  std::string MasterName;  // the master data set's name, until resolved
};

class WebQuery : public WebDataSetBase<DbQuery> {
 public:
  using WebDataSetBase::WebDataSetBase;
  std::string ClassName() const override { return "WebQuery"; }
  std::string DataSourceName;  // the master data set's name, until resolved
  std::string LoadedSQL;       // the SQL read with the page, without trailing line ends
};

// The page name of the data set owning a data source ("" for none).
inline std::string OwnerNameOf(const DataSource* source) {
  return source && source->Owner() ? source->Owner()->Name() : std::string();
}

}  // namespace mardelle
