#include "inspector/colour_entries.h"

namespace mardelle {

namespace {

constexpr size_t kStandard = 16;
constexpr size_t kExtended = 4;

}  // namespace

std::vector<ColorName> ColourListEntries(bool withExtended) {
  const std::vector<ColorName>& all = ColorNames();
  std::vector<ColorName> entries(all.begin(), all.begin() + kStandard);
  if (withExtended) entries.insert(entries.end(), all.begin() + kStandard, all.begin() + kStandard + kExtended);
  entries.insert(entries.end(), all.begin() + kStandard + kExtended, all.end());
  return entries;
}

std::vector<ColorName> StandardColours() {
  const std::vector<ColorName>& all = ColorNames();
  return {all.begin(), all.begin() + kStandard};
}

}  // namespace mardelle
