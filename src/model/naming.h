#pragma once
#include <string>

namespace mardelle {

class Component;

// True when a component of owner bears exactly this name (letter case counts).
bool ComponentNameExists(const Component* owner, const std::string& name);

// The stored name when no component of owner bears it in any letter case;
// otherwise the class name without its first three characters followed by
// the smallest free number from 1 ("WebEdit" gives "Edit1", "Edit2", ...).
std::string MakeUniqueComponentName(const Component* owner, const std::string& className,
                                    const std::string& storedName);

}  // namespace mardelle
