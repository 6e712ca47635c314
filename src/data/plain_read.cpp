#include "data/plain_read.h"

#include <cctype>

#include "data/data_error.h"

namespace mardelle {

namespace {

// The position of the last character that is neither a blank nor inside a
// comment or quoted text, or npos.
size_t LastCodeChar(const std::string& s) {
  size_t last = std::string::npos, i = 0, n = s.size();
  while (i < n) {
    char c = s[i];
    if (c == '\'' || c == '"') {
      size_t end = s.find(c, i + 1);
      while (end != std::string::npos && end + 1 < n && s[end + 1] == c) end = s.find(c, end + 2);
      last = end == std::string::npos ? n - 1 : end;
      i = end == std::string::npos ? n : end + 1;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      size_t end = s.find('\n', i);
      i = end == std::string::npos ? n : end + 1;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
    } else {
      if (!std::isspace(static_cast<unsigned char>(c))) last = i;
      ++i;
    }
  }
  return last;
}

}  // namespace

std::string WithoutClosingSemicolons(std::string sql) {
  for (size_t last = LastCodeChar(sql); last != std::string::npos && sql[last] == ';'; last = LastCodeChar(sql))
    sql.erase(last, 1);
  return sql;
}

bool IsPlainRead(PhysicalConnection& conn, const std::string& sql) {
  // On lines of their own, so that a closing "--" comment ends before the rest.
  try {
    return !conn.Describe("SELECT * FROM (\n" + WithoutClosingSemicolons(sql) + "\n) plain_read").empty();
  } catch (const DataError&) {
    return false;
  }
}

}  // namespace mardelle
