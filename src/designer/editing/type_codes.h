#pragma once
// The type codes of the classes whose objects the editing rules single out.
#include <cstdint>

namespace mardelle::type_codes {

constexpr int32_t kDBGrid = 28;
constexpr int32_t kDBLookupListBox = 32;
constexpr int32_t kDBLookupComboBox = 33;
constexpr int32_t kDBNavigator = 36;
constexpr int32_t kDBConnection = 38;
constexpr int32_t kTable = 39;
constexpr int32_t kQuery = 40;

}  // namespace mardelle::type_codes
