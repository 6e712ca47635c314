#pragma once
// The designer's table of field type names: ordinal k has the k-th name.
#include <cstdint>
#include <string>

namespace mardelle {

// Fills the table (once; later calls do nothing).
void InitFieldTypeNames();
// The name of a type ordinal; "" past the last type.
std::string FieldTypeToName(uint8_t type);
// The ordinal whose name equals name exactly; 0 when none does.
uint8_t FieldTypeFromName(const std::string& name);

}  // namespace mardelle
