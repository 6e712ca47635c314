#pragma once
#include <string>
#include <vector>

#include "core/text_lines.h"
#include "data/dataset.h"
#include "data/parameters.h"

namespace mardelle {

// The rows of an SQL statement; its ":name" parameters are sent bound.
class DbQuery : public DataSet {
 public:
  explicit DbQuery(Component* owner = nullptr) : DataSet(owner) {}
  std::string ClassName() const override { return "DbQuery"; }

  const TextLines& SQL() const { return sql_; }
  // Setting the lines derives Parameters from them (with ParamCheck).
  void SetSQL(TextLines lines);
  // The lines, each followed by CR LF.
  std::string SQLText() const;
  void SetSQLText(const std::string& text);

  mardelle::Parameters& Parameters() { return params_; }
  const mardelle::Parameters& Parameters() const { return params_; }
  bool ParamCheck() const { return paramCheck_; }
  void SetParamCheck(bool b) { paramCheck_ = b; }
  bool Prepared() const { return prepared_; }
  void SetPrepared(bool b) { prepared_ = b; }

  // Master of the parameters: a parameter without a value takes the master's
  // current field of the same name.
  mardelle::DataSource* DataSource() const { return dataSource_.Get(); }
  void SetDataSource(mardelle::DataSource* ds);
  DataSet* MasterDataSet() const override;

  // Runs a statement that returns no rows; returns the rows it affected.
  int64_t ExecSQL();

 protected:
  Command BuildSelect(PhysicalConnection& conn) override;
  Command BuildDescribe(PhysicalConnection& conn) override;
  void MasterChanged() override;

 private:
  Command Bind(PhysicalConnection& conn, bool withValues) const;

  TextLines sql_;
  mardelle::Parameters params_;
  bool paramCheck_ = true;
  bool prepared_ = false;
  WeakLink<mardelle::DataSource> dataSource_;
};

}  // namespace mardelle
