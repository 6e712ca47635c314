#pragma once
// The text a page holds between two marks, as the HTTP tests read a form's
// address, token and values out of a rendered page. Plain searches: <regex>
// costs every test that includes it a slow build and false warnings.
#include <string>
#include <string_view>

namespace mardelle::test {

// What follows the first `before` in `text` up to the next `after`; empty
// when either is missing.
inline std::string Between(std::string_view text, std::string_view before, std::string_view after) {
  const size_t start = text.find(before);
  if (start == std::string_view::npos) return {};
  const size_t from = start + before.size();
  const size_t end = text.find(after, from);
  if (end == std::string_view::npos) return {};
  return std::string(text.substr(from, end - from));
}

}  // namespace mardelle::test
