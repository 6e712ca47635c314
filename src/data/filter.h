#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/variant.h"

namespace mardelle {

// A filter text turned into a WHERE condition whose values are parameters.
struct FilterSql {
  std::string sql;
  std::vector<Variant> params;
};

// Accepts comparisons (= <> < > <= >=) of a field name with a quoted string or
// a number, joined by AND, OR, NOT and parentheses; a quoted string holding
// '*' or '%' compared with = or <> matches as a pattern. resolveField gives the
// quoted column for a field name or throws; placeholder gives the n-th
// parameter's marker. Anything else throws DataError naming the filter.
FilterSql TranslateFilter(const std::string& filter,
                          const std::function<std::string(const std::string&)>& resolveField,
                          const std::function<std::string(int)>& placeholder, int firstParam);

}  // namespace mardelle
