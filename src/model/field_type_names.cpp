#include "model/field_type_names.h"

#include <array>
#include <mutex>

#include "data/field_types.h"

namespace mardelle {

namespace {
std::array<std::string, kLastFieldType + 1> names;
std::once_flag filled;
}  // namespace

void InitFieldTypeNames() {
  std::call_once(filled, [] {
    for (uint8_t t = 0; t <= kLastFieldType; ++t) names[t] = FieldTypeName(t);
  });
}

std::string FieldTypeToName(uint8_t type) {
  InitFieldTypeNames();
  return type <= kLastFieldType ? names[type] : std::string();
}

uint8_t FieldTypeFromName(const std::string& name) {
  InitFieldTypeNames();
  for (uint8_t t = 0; t <= kLastFieldType; ++t)
    if (names[t] == name) return t;
  return 0;
}

}  // namespace mardelle
