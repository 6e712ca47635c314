#pragma once
// The inspector's wrappers: one per object class, in the inspector's order,
// and the page's own. They are made once and kept.
#include <memory>
#include <string>
#include <vector>

#include "model/properties/inspector_host.h"
#include "model/properties/property_wrapper.h"

namespace mardelle {

class PropertyWrappers {
 public:
  // The context must outlive the wrappers; its page may change meanwhile.
  explicit PropertyWrappers(const PropertyContext& ctx);
  ~PropertyWrappers();
  PropertyWrappers(const PropertyWrappers&) = delete;
  PropertyWrappers& operator=(const PropertyWrappers&) = delete;

  // The first wrapper whose class name equals className exactly (letter case
  // counts); none for a class without rows (menus, regions, grids, trees).
  TPrp* Find(const std::string& className) const;
  TPrp* Page() const { return page_.get(); }
  // The class names served, in order.
  std::vector<std::string> ClassNames() const;

 private:
  std::vector<std::unique_ptr<TPrp>> wrappers_;
  std::unique_ptr<TPrp> page_;
};

// The class names that have a wrapper, in the inspector's order.
const std::vector<std::string>& WrappedClassNames();
// A new wrapper of exactly that class name; none for a class without rows.
std::unique_ptr<TPrp> MakePropertyWrapper(const std::string& className, const PropertyContext& ctx);

}  // namespace mardelle
