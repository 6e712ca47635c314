#pragma once
// The rows of a table or query for the read-only preview grid, as the data
// set would hold them once opened (its filter, order, master link, record
// limit and fields, lookups included), read a page at a time as the grid
// asks for them. The data set itself is never opened: a copy of it builds
// the statement, so a large table is never loaded whole, and only a few
// pages are kept.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "data/provider.h"

namespace mardelle {

class DataSet;
class Field;

class PreviewRows {
 public:
  static constexpr int kPageRows = 200;
  static constexpr size_t kKeptPages = 24;

  // Describes the statement (it is prepared, never run) and counts its rows.
  // Throws DataError for a statement that is not a plain read, before it runs.
  explicit PreviewRows(DataSet& dataSet);
  ~PreviewRows();

  int64_t RowCount() const { return rowCount_; }
  int ColumnCount() const { return static_cast<int>(shown_.size()); }
  const std::string& ColumnName(int column) const { return shown_.at(column).name; }
  // The value as text; reads the page holding the row when it is not kept.
  const std::string& Text(int64_t row, int column);
  // Pages read from the database so far (for figures and tests).
  int64_t PagesRead() const { return pagesRead_; }
  size_t PagesKept() const { return pages_.size(); }

 private:
  struct Page {
    int64_t first;
    std::vector<std::vector<std::string>> rows;
  };
  // A column of the grid: a result column, or a lookup field worked out
  // from the result columns of its keys.
  struct Shown {
    std::string name;
    int column = -1;              // the result column of a data field
    const Field* field = nullptr;  // the persistent field, if any
    std::vector<int> keyColumns;  // a lookup field's keys
  };
  ConnectionPool::Lease Acquire();
  std::string Inner() const;
  Page& PageOf(int64_t row);
  std::string CellText(const Shown& shown, const std::vector<Variant>& row) const;

  ConnectionPool& pool_;           // the data set's own
  std::unique_ptr<DataSet> copy_;  // the data set's stand-in, never opened
  std::string select_;  // the statement, with the provider's placeholders
  std::vector<Variant> params_;
  std::vector<ColumnInfo> columns_;  // the statement's result columns
  std::vector<Shown> shown_;
  int64_t rowCount_ = 0;
  std::list<Page> pages_;  // most recently used first
  int64_t pagesRead_ = 0;
  std::string empty_;
};

}  // namespace mardelle
