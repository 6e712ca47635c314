#include "designer/app/palette.h"

#include "model/page_records.h"

namespace mardelle {

std::vector<std::vector<PaletteEntry>> PaletteRows() {
  std::vector<std::vector<PaletteEntry>> rows(2);
  rows[0].push_back({0, "Select"});
  for (const PageRecordClass* cls : PaletteClasses()) {
    const int row = cls->palette.row;
    if (row < 1 || row > 2) continue;
    rows[static_cast<size_t>(row - 1)].push_back({cls->code, cls->palette.hint});
  }
  return rows;
}

}  // namespace mardelle
