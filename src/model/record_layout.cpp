#include "model/record_layout.h"

namespace mardelle {

void RecordLayout::Write(PageWriter& w, const Component& c) const {
  for (const auto& item : items) item.write(w, c);
}

void RecordLayout::Read(PageReader& r, Component& c) const {
  // Each value is applied as soon as it is read, so setter effects follow record order.
  for (const auto& item : items) item.read(r, c);
  if (afterRead) afterRead(c);
}

std::vector<std::string> RecordLayout::ItemNames() const {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.name);
  return names;
}

}  // namespace mardelle
