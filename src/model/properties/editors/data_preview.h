#pragma once
// The rows of a table or query for the read-only preview grid, read a page
// at a time as the grid asks for them: the data set itself is never opened,
// so a large table is never loaded whole, and only a few pages are kept.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "data/provider.h"

namespace mardelle {

class DataSet;

class PreviewRows {
 public:
  static constexpr int kPageRows = 200;
  static constexpr size_t kKeptPages = 24;

  // Describes the statement (it is prepared, never run) and counts its rows.
  // Throws DataError for a statement that returns no rows, before running it.
  explicit PreviewRows(DataSet& dataSet);

  int64_t RowCount() const { return rowCount_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const std::string& ColumnName(int column) const { return columns_.at(column).name; }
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
  ConnectionPool::Lease Acquire();
  std::string Inner() const;
  Page& PageOf(int64_t row);

  DataSet& ds_;
  std::string select_;  // the statement, with the provider's placeholders
  std::vector<Variant> params_;
  std::vector<ColumnInfo> columns_;
  int64_t rowCount_ = 0;
  std::list<Page> pages_;  // most recently used first
  int64_t pagesRead_ = 0;
  std::string empty_;
};

}  // namespace mardelle
