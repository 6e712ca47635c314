#pragma once
// The link of a data-aware control to the data it shows. The data layer
// implements the target; the web layer only needs the name a page stores.
#include <string>

#include "core/component.h"

namespace mardelle {

class DataLinkTarget {
 public:
  virtual ~DataLinkTarget() = default;
  // The name a page stores for this link: that of the data set owning it.
  virtual std::string LinkName() const = 0;
};

// A weak link to a target: the target is a component that implements
// DataLinkTarget, and freeing it clears the link.
class DataLink {
 public:
  DataLinkTarget* Get() const { return dynamic_cast<DataLinkTarget*>(target_.Get()); }
  void Set(Component* target) { target_.Set(target); }
  DataLinkTarget* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  WeakLink<Component> target_;
};

// A control's data link and field.
struct TIWDataLinkProps {
  DataLink DataSource;
  std::string DataField;
};

}  // namespace mardelle
