#pragma once
// Builds a record of distinct values from a class's layout, so every class
// can be round-tripped and cut short the same way.
#include <functional>
#include <set>
#include <string>

#include "model/main_web_form.h"
#include "model/page_records.h"
#include "model/page_stream.h"
#include "model/record_layout.h"
#include "model/records/record_class.h"

namespace mardelle::test {

// Writes the bytes of one Group item; n is the item's distinct number.
using GroupItemWriter = std::function<void(PageWriter& w, const std::string& itemName, int n)>;

// The bytes of one record of class name with a distinct value in every item.
// ZIndex and TabOrder are 0 and the name is given, so the record reads back
// into the first object of an empty page and writes again to the same bytes.
// String items named in emptyItems are written empty. Group items (sub-records
// and the like) are written by group when given, else as one byte.
inline std::string DistinctRecord(const RecordLayout& layout, const std::string& name, int seed,
                                  const std::set<std::string>& emptyItems = {},
                                  const GroupItemWriter& group = {}) {
  PageWriter w;
  int n = seed;
  for (const RecordItem& item : layout.items) {
    ++n;
    switch (item.kind) {
      case ItemKind::Int32:
        // A selection must name one of the two items written before it.
        w.WriteInt32(item.name == "ItemIndex" ? 1 : 1000 + n);
        break;
      case ItemKind::Int16: w.WriteInt16(static_cast<int16_t>(-n)); break;
      case ItemKind::Bool: w.WriteBool(n % 2 == 0); break;
      case ItemKind::Enum: w.WriteByte(1); break;
      case ItemKind::Set: w.WriteByte(1); break;
      case ItemKind::String:
        w.WriteString(emptyItems.count(item.name) ? std::string() : item.name + " " + std::to_string(n));
        break;
      case ItemKind::Text: w.WriteText({"a" + std::to_string(n), "b" + std::to_string(n)}); break;
      case ItemKind::Font: {
        TIWFont f;
        f.SetColor(0x00102030 + n);
        f.CSSStyle = "css" + std::to_string(n);
        f.Enabled = false;
        f.SetFontName("Font " + std::to_string(n));
        f.SetSize(8 + n);
        f.SetStyle(fsBold | fsUnderline);
        w.WriteFont(f);
        break;
      }
      case ItemKind::FileRef: w.WriteFileReference({"file" + std::to_string(n) + ".png", "/u/" + std::to_string(n)}); break;
      case ItemKind::Name: w.WriteString(name); break;
      case ItemKind::ZIndex: w.WriteInt32(0); break;
      case ItemKind::TabOrder: w.WriteInt32(0); break;
      case ItemKind::Group:
        if (group)
          group(w, item.name, n);
        else
          w.WriteByte(static_cast<uint8_t>(n));
        break;
    }
  }
  return w.TakeBytes();
}

// A whole page file: the header of an empty page, then the given records.
inline std::string PageWithRecords(const std::vector<std::pair<int32_t, std::string>>& records) {
  TMainWebForm empty;
  PageWriter w;
  w.WriteInt32(0x0131A35F);
  empty.WritePage(&w, false);
  std::string bytes = w.TakeBytes();
  bytes.resize(bytes.size() - 4);  // the empty page's count
  PageWriter tail;
  tail.WriteInt32(static_cast<int32_t>(records.size()));
  for (const auto& [code, record] : records) {
    tail.WriteInt32(code);
    bytes += tail.TakeBytes();
    bytes += record;
  }
  if (records.empty()) bytes += tail.TakeBytes();
  return bytes;
}

// Reads a page file's bytes as the page loader does, but leaves the links as
// the names that were read (no data set is looked up or opened).
inline bool ReadUnresolved(TMainWebForm& page, std::string_view fileBytes) {
  PageReader r(fileBytes, &page);
  try {
    r.ReadInt32();
    page.Permission = r.ReadInt32();
    page.PermissionMsg = r.ReadString();
  } catch (const PageStreamError&) {
    return false;
  }
  return page.ReadPage(&r, true);
}

}  // namespace mardelle::test
