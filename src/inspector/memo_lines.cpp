#include "inspector/memo_lines.h"

#include "core/text_lines.h"

namespace mardelle {

std::optional<std::string> MemoResult(const std::string& given, std::vector<std::string> lines) {
  if (JoinLinesCrLf(lines) == given) return std::nullopt;
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return JoinLinesCrLf(lines);
}

}  // namespace mardelle
