#pragma once
#include <string>

namespace mardelle {

// A file that a page refers to: a URL, or a file name under the "files" folder.
struct TIWFileReference {
  std::string Filename;
  std::string URL;
  bool operator==(const TIWFileReference&) const = default;
  // The address to render: URL as it stands when set, else prefix (the
  // address the application is served under, "" at the root), "/files/" and
  // the file name; "" for none.
  std::string Location(const std::string& prefix) const;
};

}  // namespace mardelle
