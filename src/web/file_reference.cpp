#include "web/file_reference.h"

#include "web/html.h"

namespace mardelle {

std::string TIWFileReference::Location() const {
  if (!URL.empty()) return URL;
  if (!Filename.empty()) return "/files/" + UrlComponent(Filename);
  return {};
}

}  // namespace mardelle
