#include "core/convert.h"

#include "core/component.h"

namespace mardelle {

static int DigitValue(char c, int base) {
  int v;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  else return -1;
  return v < base ? v : -1;
}

bool TryParseInt(const std::string& text, int32_t& out) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < n && (text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n) return false;
  uint64_t value = 0;
  for (; i < n; ++i) {
    int d = DigitValue(text[i], base);
    if (d < 0) return false;
    value = value * base + d;
    if (value > 0xFFFFFFFFull) return false;
  }
  if (base == 10) {
    if (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull) return false;
    out = negative ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
  } else {
    // Hexadecimal text may name the full 32-bit pattern, as with $FFFFFFFF.
    int32_t bits = static_cast<int32_t>(static_cast<uint32_t>(value));
    if (negative && bits == INT32_MIN) return false;
    out = negative ? -bits : bits;
  }
  return true;
}

bool TryParseDecimalInt32(const std::string& text, int32_t& out) {
  size_t i = 0, n = text.size();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= n) return false;
  uint64_t value = 0;
  for (; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (value > 0x80000000ull) return false;
  }
  if (!negative && value > 0x7FFFFFFFull) return false;
  out = negative ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
  return true;
}

bool TryParseBool(const std::string& text, bool& out) {
  if (SameTextNoCase(text, "TRUE")) {
    out = true;
    return true;
  }
  if (SameTextNoCase(text, "FALSE")) {
    out = false;
    return true;
  }
  return false;
}

}  // namespace mardelle
