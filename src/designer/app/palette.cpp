#include "designer/app/palette.h"

#include "model/page_records.h"

namespace mardelle::designer {

namespace {
// The classes the designer creates, by their place in the palette.
const std::vector<std::vector<int32_t>> kPaletteCodes = {
    {0, 1, 2, 7, 6, 4, 3, 14, 5, 18, 15, 10, 13, 9, 8, 11, 12},
    {22, 38, 39, 40, 36, 30, 37, 28, 27, 35, 25, 26, 31, 34, 29, 33, 32},
};

std::string HintOf(int32_t code) {
  if (code == 0) return "Select";
  const PageRecordClass* cls = FindPageRecordClass(code);
  if (!cls) return {};
  const std::string& name = cls->className;
  return name.rfind("Web", 0) == 0 ? name.substr(3) : name;
}
}  // namespace

std::vector<std::vector<PaletteButton>> PaletteRows() {
  std::vector<std::vector<PaletteButton>> rows;
  for (const auto& codes : kPaletteCodes) {
    auto& row = rows.emplace_back();
    for (int32_t code : codes) row.push_back({code, HintOf(code)});
  }
  return rows;
}

}  // namespace mardelle::designer
