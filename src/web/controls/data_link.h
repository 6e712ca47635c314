#pragma once
// The link of a data-aware control to the data it shows. The data layer
// implements the target; the web layer only needs the name a page stores.
#include <string>

namespace mardelle {

class DataLinkTarget {
 public:
  virtual ~DataLinkTarget() = default;
  // The name a page stores for this link: that of the data set owning it.
  virtual std::string LinkName() const = 0;
};

// A control's data link and field. The pointer is not owned: whoever frees
// the target clears the links to it.
struct TIWDataLinkProps {
  DataLinkTarget* DataSource = nullptr;
  std::string DataField;
};

}  // namespace mardelle
