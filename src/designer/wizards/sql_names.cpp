#include "designer/wizards/sql_names.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <string_view>

#include "data/connection.h"
#include "data/provider.h"

namespace mardelle {

namespace {

// Words that the supported databases refuse as plain names.
constexpr std::string_view kReservedWords[] = {
    "all", "alter", "analyse", "analyze", "and", "any", "array", "as", "asc", "between", "both", "by",
    "case", "cast", "check", "collate", "column", "constraint", "create", "cross", "current_date",
    "current_time", "current_timestamp", "current_user", "default", "deferrable", "delete", "desc",
    "distinct", "do", "drop", "else", "end", "escape", "except", "exists", "fetch", "for", "foreign",
    "from", "full", "grant", "group", "having", "in", "index", "initially", "inner", "insert",
    "intersect", "into", "is", "join", "key", "lateral", "leading", "left", "like", "limit", "natural",
    "not", "null", "offset", "on", "only", "or", "order", "outer", "placing", "primary", "references",
    "returning", "right", "select", "session_user", "set", "some", "table", "then", "to", "trailing",
    "union", "unique", "update", "user", "using"};

bool IsReserved(const std::string& name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::find(std::begin(kReservedWords), std::end(kReservedWords), lower) != std::end(kReservedWords);
}

bool FoldsToLower(DbConnection& connection) { return connection.Spec().provider == "PostgreSQL"; }

}  // namespace

bool NeedsQuoting(const std::string& name, bool foldsToLower) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return true;
  for (unsigned char c : name) {
    if (!(std::isalnum(c) || c == '_')) return true;
    if (foldsToLower && std::isupper(c)) return true;
  }
  return IsReserved(name);
}

WizardTable ResolveWizardTable(DbConnection& connection, const std::string& table) {
  bool folds = FoldsToLower(connection);
  auto lease = connection.Acquire();
  WizardTable t;
  t.name = ResolveTableName(*lease, table);
  // A schema-qualified name is plain when both of its parts are.
  bool plain = true;
  size_t start = 0;
  for (;;) {
    size_t dot = folds ? t.name.find('.', start) : std::string::npos;
    if (NeedsQuoting(t.name.substr(start, dot == std::string::npos ? std::string::npos : dot - start), folds))
      plain = false;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  t.sqlName = plain ? t.name : lease->QuoteTable(t.name);
  return t;
}

std::string SqlColumnName(DbConnection& connection, const std::string& column) {
  return NeedsQuoting(column, FoldsToLower(connection)) ? QuoteIdentifier(column) : column;
}

}  // namespace mardelle
