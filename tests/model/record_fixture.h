#pragma once
// Builds a record of distinct values from a class's layout, so every class
// can be round-tripped and cut short the same way, and the fixture the record
// tests share.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/main_web_form.h"
#include "model/page_records.h"
#include "model/page_stream.h"
#include "model/record_layout.h"
#include "model/records/record_class.h"
#include "test_box.h"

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

// One class of the page stream: its code, its name and its record's items in
// record order, as the file format lays them down.
struct RecordClassCase {
  int32_t code;
  const char* className;
  std::vector<std::string> items;
};

// The record of a class with the given name and seed, as DistinctRecord gives
// it or with the class's own group items.
using RecordMaker = std::function<std::string(const char* className, const std::string& name, int seed)>;

using PageRecords = std::vector<std::pair<int32_t, std::string>>;

struct RoundTripOptions {
  // Read as the page loader does, or with the link names left as read.
  bool resolveLinks = true;
  // Whether the object read is the page's only component (a menu also owns
  // its item tree).
  bool alone = true;
};

// A session in server mode whose "Data IO Error" messages are counted.
class RecordTest : public ::testing::Test {
 protected:
  TIWApplication session{"s", "127.0.0.1"};

  size_t Reports() {
    size_t n = 0;
    for (const auto& m : session.TakeMessages()) n += m == "Data IO Error";
    return n;
  }

  // The bytes of one object's record, written by the class found for it.
  static std::string RecordOf(const Component& c) {
    PageWriter w;
    PageRecordClassOf(c)->write(w, c);
    return w.TakeBytes();
  }

  static std::string MakeRecord(const RecordMaker& make, const char* className, const std::string& name, int seed) {
    return make ? make(className, name, seed) : DistinctRecord(*FindRecordLayout(className), name, seed);
  }

  // Every class of tables has its layout and is registered under its code.
  static void ExpectLayouts(const std::vector<RecordClassCase>& tables) {
    for (const auto& c : tables) {
      const RecordLayout* layout = FindRecordLayout(c.className);
      ASSERT_NE(layout, nullptr) << c.className;
      EXPECT_EQ(layout->ItemNames(), c.items) << c.className;
      const PageRecordClass* cls = FindPageRecordClass(c.code);
      ASSERT_NE(cls, nullptr) << c.className;
      EXPECT_EQ(cls->className, c.className);
    }
  }

  // Reads record, of class code and naming an object Obj1, into a fresh page,
  // then writes the object again: the same bytes, and nothing reported.
  void ExpectRoundTrip(int32_t code, const std::string& record, const std::string& what,
                       RoundTripOptions options = {}) {
    TMainWebForm page(&session);
    std::string bytes = PageWithRecords({{code, record}});
    ASSERT_TRUE(options.resolveLinks ? page.LoadPageBytes(bytes) : ReadUnresolved(page, bytes)) << what;
    if (options.alone)
      ASSERT_EQ(page.ComponentCount(), 1) << what;
    else
      ASSERT_GE(page.ComponentCount(), 1) << what;
    const Component& read = *page.Components(0);
    EXPECT_EQ(read.Name(), "Obj1") << what;
    // Saving the page picks the same class the record was read by.
    EXPECT_EQ(PageRecordClassOf(read), FindPageRecordClass(code)) << what;
    PageWriter again;
    FindPageRecordClass(code)->write(again, read);
    EXPECT_EQ(again.Bytes(), record) << what;
    EXPECT_EQ(Reports(), 0u) << what;
  }

  // ExpectRoundTrip for every class of tables, from a record seeded with its
  // code times 100.
  void ExpectRoundTrips(const std::vector<RecordClassCase>& tables, const RecordMaker& make = {},
                        RoundTripOptions options = {}) {
    for (const auto& c : tables)
      ASSERT_NO_FATAL_FAILURE(
          ExpectRoundTrip(c.code, MakeRecord(make, c.className, "Obj1", c.code * 100), c.className, options));
  }

  // One unnamed record of every class of tables, seeded 1, 2, ... in order.
  static PageRecords UnnamedRecords(const std::vector<RecordClassCase>& tables, const RecordMaker& make = {}) {
    PageRecords records;
    int i = 0;
    for (const auto& c : tables) records.emplace_back(c.code, MakeRecord(make, c.className, "", ++i));
    return records;
  }

  // A page of records loads whole, with one component per record plus the
  // extra ones they own, and every cut prefix of it is exactly one report.
  void ExpectOneReportPerCut(const PageRecords& records, int extraComponents = 0) {
    std::string bytes = PageWithRecords(records);
    {
      TMainWebForm whole(&session);
      ASSERT_TRUE(whole.LoadPageBytes(bytes));
      EXPECT_EQ(whole.ComponentCount(), static_cast<int>(records.size()) + extraComponents);
    }
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      TMainWebForm page(&session);
      EXPECT_FALSE(page.LoadPageBytes(std::string_view(bytes).substr(0, cut))) << cut;
      ASSERT_EQ(Reports(), 1u) << "cut at " << cut;
    }
  }
};

}  // namespace mardelle::test
