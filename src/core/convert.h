#pragma once
#include <cstdint>
#include <string>

namespace mardelle {

// Integer text: optional leading blanks, an optional sign, then decimal digits,
// or hexadecimal digits after "$", "x" or "0x"; nothing after the digits; the
// result must fit in 32 bits.
bool TryParseInt(const std::string& text, int32_t& out);
// Signed decimal text and nothing else: an optional sign, then digits, within
// 32 bits. Blanks, hexadecimal and empty text are refused.
bool TryParseDecimalInt32(const std::string& text, int32_t& out);
// "TRUE" or "FALSE" in any letter case.
bool TryParseBool(const std::string& text, bool& out);

}  // namespace mardelle
