#pragma once
// Whether a statement only reads: the test is whether it can stand as a
// subquery, which no statement that changes data can, in either provider.
#include <string>

#include "data/provider.h"

namespace mardelle {

// The statement without the ";" that close it (blanks and comments after
// them stay), so that it can be nested in another.
std::string WithoutClosingSemicolons(std::string sql);

// Prepares the statement nested as a subquery, never running it; false when
// it cannot stand there or returns no columns.
bool IsPlainRead(PhysicalConnection& conn, const std::string& sql);

}  // namespace mardelle
