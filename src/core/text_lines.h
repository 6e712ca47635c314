#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mardelle {

// Splits text at CR LF, CR or LF. A final line end does not start another line.
std::vector<std::string> SplitLines(std::string_view text);
// The text with its leading and trailing blanks (spaces) removed.
std::string TrimBlanks(std::string_view text);
// Every line followed by CR LF, the last one included.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

}  // namespace mardelle
