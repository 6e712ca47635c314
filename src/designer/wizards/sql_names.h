#pragma once
// Table and column names as they can stand in a generated statement: plain
// names are written as they are, the others quoted.
#include <string>

namespace mardelle {

class DbConnection;

struct WizardTable {
  std::string name;     // the table's real name in the database
  std::string sqlName;  // the same, quoted where the statement needs it
};

// The table of that name (in any letter case when no exact match exists);
// throws DataError when the database has none.
WizardTable ResolveWizardTable(DbConnection& connection, const std::string& table);

// A column name for a statement over this connection.
std::string SqlColumnName(DbConnection& connection, const std::string& column);

// True when the name must be quoted: not a plain identifier, a reserved word,
// or (where the database folds unquoted names to lower case) not lower case.
bool NeedsQuoting(const std::string& name, bool foldsToLower);

}  // namespace mardelle
