#include "web/file_reference.h"

#include "web/html.h"

namespace mardelle {

std::string TIWFileReference::Location(const std::string& prefix) const {
  if (!URL.empty()) return URL;
  if (!Filename.empty()) return prefix + "/files/" + UrlComponent(Filename);
  return {};
}

}  // namespace mardelle
