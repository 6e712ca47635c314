// The class descriptors held against the format's own record tables, and a
// page assembled byte by byte from those tables (not by the page writer):
// every class reads whole, and writing the page again gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "format_tables.h"
#include "model/main_web_form.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/page_records.h"
#include "model/page_stream.h"
#include "model/record_layout.h"
#include "model/records/record_class.h"
#include "test_box.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

std::string Normal(std::string name) {
  for (auto& c : name) c = c == '.' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// What a descriptor item puts on the wire, in the tables' words; none for a
// group, whose bytes only a read can check.
std::optional<Wire> WireOf(ItemKind kind) {
  switch (kind) {
    case ItemKind::Int32:
    case ItemKind::ZIndex:
    case ItemKind::TabOrder: return Wire::I32;
    case ItemKind::Int16: return Wire::I16;
    case ItemKind::Bool:
    case ItemKind::Enum:
    case ItemKind::Set: return Wire::Byte;
    case ItemKind::String:
    case ItemKind::Name: return Wire::Str;
    case ItemKind::Text: return Wire::Text;
    case ItemKind::Font: return Wire::Font;
    case ItemKind::FileRef: return Wire::FileRef;
    case ItemKind::Group: return std::nullopt;
  }
  return std::nullopt;
}

// A table's items as a descriptor lists them: a scroll bar group item by item,
// a count and its repeated records as one item.
std::vector<FormatItem> AsDescribed(const std::vector<FormatItem>& items) {
  std::vector<FormatItem> out;
  for (size_t i = 0; i < items.size(); ++i) {
    const FormatItem& item = items[i];
    bool repeated = i + 1 < items.size() && item.wire == Wire::I32 &&
                    item.name.size() > 6 && item.name.ends_with(" count") &&
                    items[i + 1].wire != Wire::I32;
    if (repeated) continue;
    if (item.wire == Wire::ScrollBar) {
      for (const FormatItem& part : ScrollBarGroup())
        out.push_back({item.name + " " + part.name, part.wire, part.maxByte});
      continue;
    }
    out.push_back(item);
  }
  return out;
}

TEST(FormatTables, EveryDescriptorListsItsTableItemByItem) {
  EnsureBuiltInPageClasses();
  ASSERT_EQ(FormatRecords().size(), 39u);
  for (const FormatRecord& record : FormatRecords()) {
    const PageRecordClass* cls = FindPageRecordClass(record.code);
    ASSERT_NE(cls, nullptr) << record.code;
    EXPECT_EQ(cls->className, record.className);
    const RecordLayout* layout = FindRecordLayout(record.className);
    ASSERT_NE(layout, nullptr) << record.className;
    std::vector<FormatItem> expected = AsDescribed(record.items);
    ASSERT_EQ(layout->items.size(), expected.size()) << record.className;
    for (size_t i = 0; i < expected.size(); ++i) {
      const RecordItem& item = layout->items[i];
      EXPECT_EQ(Normal(item.name), Normal(expected[i].name)) << record.className << " item " << i + 1;
      if (auto wire = WireOf(item.kind)) {
        EXPECT_EQ(*wire, expected[i].wire) << record.className << " " << item.name;
      }
    }
  }
}

// Little-endian bytes, appended by hand.
class Bytes {
 public:
  void I32(int32_t v) {
    for (int i = 0; i < 4; ++i) b_.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
  }
  void U16(uint16_t v) {
    b_.push_back(static_cast<char>(v & 0xFF));
    b_.push_back(static_cast<char>(v >> 8));
  }
  void Byte(uint8_t v) { b_.push_back(static_cast<char>(v)); }
  void Str(const std::string& s) {
    I32(static_cast<int32_t>(s.size()));
    b_ += s;
  }
  const std::string& Get() const { return b_; }

 private:
  std::string b_;
};

// Assembles a page of one object of every class from the tables, with a
// value in every item that a read keeps as it is, so that the page writes
// back to the very same bytes.
class PageAssembler {
 public:
  // The byte item at this place of the first record, with this value instead.
  void OverrideByte(size_t item, uint8_t value) { override_ = {item, value}; }

  std::string Page(const std::vector<int32_t>& codes) {
    out_.I32(kPageFileMagic);
    Items("page", PageHeader(), 0);
    out_.I32(static_cast<int32_t>(codes.size()));
    for (int32_t code : codes) {
      const FormatRecord& record = RecordOf(code);
      out_.I32(code);
      Items(record.className, record.items, 0);
      ++componentIndex_;
      if (record.className == "WebMenu") ++componentIndex_;  // its item tree follows it among the components
    }
    return out_.Get();
  }

  static std::string NameOf(const std::string& className) { return "Obj" + className.substr(3); }

  static const FormatRecord& RecordOf(int32_t code) {
    for (const FormatRecord& r : FormatRecords())
      if (r.code == code) return r;
    throw std::invalid_argument("no record " + std::to_string(code));
  }

 private:
  // A number of its own for each item name, small enough for any item.
  static int32_t NumberOf(const std::string& name) {
    int32_t n = 0;
    for (unsigned char c : name) n = (n * 31 + c) % 9973;
    return n + 10;
  }

  void Items(const std::string& owner, const std::vector<FormatItem>& items, int depth) {
    int32_t count = 0;  // of the records that follow a count
    for (size_t i = 0; i < items.size(); ++i) {
      const FormatItem& item = items[i];
      const std::string& n = item.name;
      switch (item.wire) {
        case Wire::I32: {
          int32_t v = NumberOf(n);
          if (n == "ZIndex") v = componentIndex_;
          // Restored in this order; regions keep an order of their own.
          else if (n == "TabOrder") v = owner == "WebRegion" ? regionTabOrder_++ : tabOrder_++;
          else if (n == "Permission") v = -1;
          else if (n == "ItemIndex") v = 1;                    // of the two items written before it
          else if (n == "ColumnCount") v = 3;
          else if (n == "GroupIndex" || n == "NumericScale" || n == "Precision") v = 7;  // 0 to 255
          else if (n == "RowCount") v = 2;
          else if (n == "Index" || (n == "item count" && owner == "WebTreeView")) v = 0;
          else if (n.ends_with(" count")) v = depth < 2 ? 1 : 0;  // a menu item with one sub-item
          if (n.ends_with(" count")) count = v;
          else if (n == "menu Width") v = NumberOf("Width");   // the menu's own Width, the same in all three
          out_.I32(v);
          break;
        }
        case Wire::I16: out_.U16(static_cast<uint16_t>(-21)); break;  // the hand-point cursor, kept by every reader
        case Wire::U16: out_.U16(n == "VisibleButtons" ? 0x03FF : 0x1234); break;
        case Wire::Byte: {
          uint8_t v = item.maxByte;
          if (n == "Active" || n == "Connected") v = 0;  // nothing connects while a page is read
          if (n == "Attributes" && owner == "WebQuery") v = 0;  // a parameter's are read, not kept
          if (override_ && depth == 0 && componentIndex_ == 0 && owner != "page" && override_->first == i)
            v = override_->second;
          out_.Byte(v);
          break;
        }
        case Wire::Str: out_.Str(StringFor(owner, n, depth)); break;
        case Wire::Text:
          out_.Str(n == "SQL" ? "select 1 as F1\r\n" : "a " + n + "\r\nb " + n + "\r\n");
          break;
        case Wire::Font:
          out_.I32(0x00203040);
          out_.Str("font-weight:bold");
          out_.Byte(1);
          out_.Str("Verdana");
          out_.I32(12);
          out_.Byte(15);
          break;
        case Wire::FileRef:
          out_.Str(n + ".png");
          out_.Str("/files/" + n + ".png");
          break;
        case Wire::MenuStyle: Items(owner, MenuStyleRecord(), depth); break;
        case Wire::ScrollBar: Items(owner, ScrollBarGroup(), depth); break;
        case Wire::MenuItems:
          for (int32_t k = 0; k < count; ++k) Items("menu item", MenuItemRecord(), depth + 1);
          break;
        case Wire::Columns:
          for (int32_t k = 0; k < count; ++k) Items(owner, GridColumnRecord(), depth + 1);
          break;
        case Wire::Params:
          for (int32_t k = 0; k < count; ++k) Items(owner, ParameterRecord(), depth + 1);
          break;
        case Wire::Fields:
          for (int32_t k = 0; k < count; ++k) {
            out_.Byte(1);  // a String field
            Items(owner, FieldRecord(), depth + 1);
          }
          break;
      }
    }
  }

  std::string StringFor(const std::string& owner, const std::string& n, int depth) const {
    if (n == "Name") {
      if (owner == "page") return "AssembledPage";
      if (owner == "menu item") return "MenuItem" + std::to_string(depth);
      if (owner == "WebQuery" && depth > 0) return "P1";  // a parameter
      return NameOf(owner);
    }
    // Links name objects of the page; the table has no master, the query's
    // master is the table.
    if (n == "Connection") return NameOf("WebDBConnection");
    if (n == "DataSource" || n == "ListSource" || n == "LookupDataSet") return NameOf("WebTable");
    if (n == "MasterSource" || n == "MasterFields") return "";
    // A cell's control is never read, so it is written back empty.
    if (n == "Control" || n == "Title.Control") return "";
    if (n == "ConnectionString") return "Provider=SQLite;Data Source=:memory:";
    if (n == "Provider") return "SQLite";
    if (n == "FieldName") return "F1";
    return n + " of " + owner;
  }

  Bytes out_;
  std::optional<std::pair<size_t, uint8_t>> override_;
  int32_t componentIndex_ = 0;
  int32_t tabOrder_ = 0;
  int32_t regionTabOrder_ = 0;
};

std::string Save(const TMainWebForm& page) {
  std::optional<std::string> bytes = page.PageFileBytes();
  EXPECT_TRUE(bytes);
  return bytes.value_or("");
}

void ExpectSameBytes(const std::string& expected, const std::string& actual) {
  size_t at = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first - expected.begin();
  EXPECT_EQ(at, expected.size()) << "first difference at byte " << at << " of " << expected.size() << ": ..."
                                 << expected.substr(at > 40 ? at - 40 : 0, 60) << "\n written: ..."
                                 << actual.substr(at > 40 ? at - 40 : 0, 60);
  EXPECT_EQ(actual.size(), expected.size());
}

// One class at a time, with the connection and table its links name.
TEST(FormatTables, EachClassAssembledFromItsTableReadsAndWritesBack) {
  for (const FormatRecord& r : FormatRecords()) {
    std::vector<int32_t> codes = {r.code};
    for (int32_t linked : {38, 39})
      if (linked != r.code) codes.push_back(linked);
    std::string bytes = PageAssembler().Page(codes);
    TMainWebForm page;
    ASSERT_TRUE(page.LoadPageBytes(bytes)) << r.className;
    ExpectSameBytes(bytes, Save(page));
  }
}

TEST(FormatTables, APageOfEveryClassAssembledFromTheTablesReadsWhole) {
  std::vector<int32_t> codes;
  for (const FormatRecord& r : FormatRecords()) codes.push_back(r.code);
  std::string bytes = PageAssembler().Page(codes);
  TIWApplication session("s", "127.0.0.1");
  TMainWebForm page(&session);
  ASSERT_TRUE(page.LoadPageBytes(bytes)) << ::testing::PrintToString(session.TakeMessages());
  EXPECT_TRUE(session.TakeMessages().empty());
  for (const FormatRecord& r : FormatRecords()) {
    Component* c = page.FindComponentExact(PageAssembler::NameOf(r.className));
    ASSERT_NE(c, nullptr) << r.className;
    ASSERT_NE(PageRecordClassOf(*c), nullptr);
    EXPECT_EQ(PageRecordClassOf(*c)->code, r.code);
  }
  ExpectSameBytes(bytes, Save(page));
}

// A byte past the last value its item may hold is refused, item by item; a
// button's command alone is kept as read.
TEST(FormatTables, EveryByteItemRefusesAValuePastItsLast) {
  TIWApplication session("s", "127.0.0.1");
  for (const FormatRecord& r : FormatRecords()) {
    for (size_t i = 0; i < r.items.size(); ++i) {
      const FormatItem& item = r.items[i];
      if (item.wire != Wire::Byte || item.maxByte == 255) continue;
      PageAssembler assembler;
      assembler.OverrideByte(i, static_cast<uint8_t>(item.maxByte + 1));
      TMainWebForm page(&session);
      bool read = page.LoadPageBytes(assembler.Page({r.code}));
      auto messages = session.TakeMessages();
      if (item.name == "Command") {
        EXPECT_TRUE(read) << r.className << " " << item.name;
      } else {
        EXPECT_FALSE(read) << r.className << " " << item.name;
        EXPECT_EQ(messages, std::vector<std::string>{"Data IO Error"}) << r.className << " " << item.name;
      }
    }
  }
}

// The data-aware combo and list boxes hold Sorted between ShowHint and
// TabOrder; the record after theirs is read as written.
TEST(FormatTables, DataAwareComboAndListBoxesReadTheirSortedByte) {
  for (int32_t code : {26, 31}) {
    std::string bytes = PageAssembler().Page({code, 1, 38, 39});  // with the data set it names
    TMainWebForm page;
    ASSERT_TRUE(page.LoadPageBytes(bytes)) << code;
    auto* box = dynamic_cast<TIWDBListComboItems*>(page.FindComponentExact(
        PageAssembler::NameOf(PageAssembler::RecordOf(code).className)));
    ASSERT_NE(box, nullptr) << code;
    EXPECT_TRUE(box->Sorted);
    EXPECT_EQ(box->ItemIndex, 1);
    auto* label = dynamic_cast<WebLabel*>(page.FindComponentExact("ObjLabel"));
    ASSERT_NE(label, nullptr) << code;
    EXPECT_EQ(label->ZIndex, 1);
    ExpectSameBytes(bytes, Save(page));
  }
}

// The fuzz targets that read pages start from the page of every class: a seed
// left from an older format would stop them at the first record it no longer
// fits, and the classes after it would never be reached.
TEST(FormatTables, TheFuzzSeedsAreThePageOfEveryClass) {
  std::vector<int32_t> codes;
  for (const FormatRecord& r : FormatRecords()) codes.push_back(r.code);
  const std::string bytes = PageAssembler().Page(codes);
  const bool write = std::getenv("MARDELLE_WRITE_FUZZ_SEEDS") != nullptr;
  for (const char* target : {"page_reader_fuzz", "page_paint_fuzz"}) {
    const std::filesystem::path seed = std::filesystem::path(MARDELLE_FUZZ_CORPUS) / target / "every_class.pag";
    if (write) std::ofstream(seed, std::ios::binary) << bytes;
    std::ifstream in(seed, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(kept == bytes) << seed << " is not the page of every class that the tables make (" << kept.size()
                               << " bytes, not " << bytes.size()
                               << "); MARDELLE_WRITE_FUZZ_SEEDS=1 with this test writes it again";
  }
}

}  // namespace
