#pragma once
// What the memo editor gives back for the lines the user confirmed.
#include <optional>
#include <string>
#include <vector>

namespace mardelle {

// None when the lines, each followed by CR LF, are exactly the text given;
// else the lines without the empty ones at the end (a line of blanks is not
// empty), each followed by CR LF.
std::optional<std::string> MemoResult(const std::string& given, std::vector<std::string> lines);

}  // namespace mardelle
