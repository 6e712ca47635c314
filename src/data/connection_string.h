#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace mardelle {

// A connection string resolved to its provider and settings.
struct ConnectionSpec {
  std::string provider;  // "SQLite" or "PostgreSQL"
  std::vector<std::pair<std::string, std::string>> values;  // keys in lower case
  // Identifies one database and login; connections are pooled by it.
  std::string poolKey;

  // The value of the first of the given keys that is present, else "".
  std::string Get(std::initializer_list<const char*> keys) const;
};

// The keys each provider setting is read from (in lower case), the first
// one present winning; the connection string builder reads them the same way.
inline constexpr std::initializer_list<const char*> kSqliteFileKeys = {"data source", "database", "file"};
inline constexpr std::initializer_list<const char*> kHostKeys = {"host", "server", "data source"};
inline constexpr std::initializer_list<const char*> kPortKeys = {"port"};
inline constexpr std::initializer_list<const char*> kDatabaseKeys = {"database", "initial catalog", "dbname"};
inline constexpr std::initializer_list<const char*> kUserKeys = {"user id", "uid", "user", "username"};
inline constexpr std::initializer_list<const char*> kPasswordKeys = {"password", "pwd"};

// Key=value pairs separated by ";"; a value may be quoted with " or ' (the
// quote doubled inside); keys are trimmed and lower-cased, later keys win.
// With keepKeyCase the keys keep their spelling (still trimmed; a later key
// replaces an earlier one of the same name in any letter case).
std::vector<std::pair<std::string, std::string>> ParseConnectionString(const std::string& text,
                                                                       bool keepKeyCase = false);

// A value as the parser reads it back: quoted with " (inner " doubled) when
// it holds ";", "=", a quote or blanks at either end.
std::string QuoteConnectionValue(const std::string& value);
// "key=value" pairs joined by ";", each value through QuoteConnectionValue.
std::string FormatConnectionString(const std::vector<std::pair<std::string, std::string>>& pairs);

// Resolves a "File Name=" data link (a file in dataLinkFolder, the program's
// data link folder; empty: none is found) and checks the provider; throws
// DataError with a message for the user.
ConnectionSpec ResolveConnectionString(const std::string& text, const std::string& dataLinkFolder);

// The connection string held by a data link file: UTF-8, or UTF-16LE with BOM.
std::string ReadDataLinkFile(const std::string& path);

}  // namespace mardelle
