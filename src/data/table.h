#pragma once
#include <string>
#include <vector>

#include "data/dataset.h"

namespace mardelle {

// All rows of one table, optionally filtered, ordered and following a master.
class DbTable : public DataSet {
 public:
  explicit DbTable(Component* owner = nullptr) : DataSet(owner) {}
  std::string ClassName() const override { return "DbTable"; }

  const std::string& TableName() const { return tableName_; }
  void SetTableName(const std::string& name);
  // Field names separated by ";": the order of the rows.
  const std::string& IndexFieldNames() const { return indexFieldNames_; }
  void SetIndexFieldNames(const std::string& names);
  // An index of the table whose columns order the rows (when no IndexFieldNames).
  const std::string& IndexName() const { return indexName_; }
  void SetIndexName(const std::string& name);
  bool TableDirect() const { return tableDirect_; }
  void SetTableDirect(bool b) { tableDirect_ = b; }

  void SetFilter(const std::string& f) override;
  void SetFiltered(bool b) override;

  // The detail shows the rows whose fields hold the master's current values
  // of MasterFields; the detail's fields are the first IndexFieldNames, or
  // the fields of the same names when there are fewer index fields.
  DataSource* MasterSource() const { return masterSource_.Get(); }
  void SetMasterSource(DataSource* ds);
  const std::string& MasterFields() const { return masterFields_; }
  void SetMasterFields(const std::string& fields);

  DataSet* MasterDataSet() const override;

 protected:
  Command BuildSelect(PhysicalConnection& conn) override;
  Command BuildDescribe(PhysicalConnection& conn) override;
  void ComputeUpdateTarget(PhysicalConnection& conn, UpdateTarget& target) override;
  void InitNewRecord() override;
  void MasterChanged() override;
  int HiddenColumns() const override { return rowId_.empty() ? 0 : 1; }

 private:
  std::vector<Variant> MasterValues() const;
  std::vector<std::string> DetailFields() const;
  void Reopen();

  std::string tableName_, indexFieldNames_, indexName_, masterFields_;
  bool tableDirect_ = false;
  WeakLink<DataSource> masterSource_;
  std::string realTable_;  // as the database spells it, while open
  std::string rowId_;      // hidden key column, while open
  std::vector<Variant> lastMaster_;
};

}  // namespace mardelle
