#include "model/naming.h"

#include "core/component.h"

namespace mardelle {

bool ComponentNameExists(const Component* owner, const std::string& name) {
  return owner && owner->FindComponentExact(name) != nullptr;
}

namespace {
// The component model refuses a name a sibling bears in any letter case, so
// such a name counts as taken.
bool NameTaken(const Component* owner, const std::string& name) {
  return owner && owner->FindComponentNoCase(name) != nullptr;
}
}  // namespace

std::string MakeUniqueComponentName(const Component* owner, const std::string& className,
                                    const std::string& storedName) {
  if (!storedName.empty() && !NameTaken(owner, storedName)) return storedName;
  std::string base = className.size() > 3 ? className.substr(3) : std::string();
  for (unsigned long n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    if (!NameTaken(owner, name)) return name;
  }
}

}  // namespace mardelle
