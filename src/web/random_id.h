#pragma once
#include <string>

namespace mardelle {

// 128 random bits from the operating system, as 32 hexadecimal digits.
std::string NewRandomId();

}  // namespace mardelle
