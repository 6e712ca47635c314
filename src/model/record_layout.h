#pragma once
// One engine for every object record: a record is a table of items in record
// order, each knowing how to write itself from the object and how to read
// itself into it. The special items (Name, ZIndex, TabOrder) are written once
// here, so every class follows the same rules.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/component.h"
#include "model/naming.h"
#include "model/page_stream.h"
#include "web/control.h"

namespace mardelle {

enum class ItemKind : uint8_t {
  Int32, Int16, Bool, Enum, Set, String, Text, Font, FileRef, Name, ZIndex, TabOrder, Group
};

struct RecordItem {
  std::string name;  // as the record table names it ("Align", "reserved string", ...)
  ItemKind kind;
  std::function<void(PageWriter&, const Component&)> write;
  std::function<void(PageReader&, Component&)> read;
};

struct RecordLayout {
  std::vector<RecordItem> items;
  // Runs after the last item has been read (attaching handlers and the like).
  std::function<void(Component&)> afterRead;

  void Write(PageWriter& w, const Component& c) const;
  void Read(PageReader& r, Component& c) const;
  std::vector<std::string> ItemNames() const;
};

// Builds a layout for objects of class C, item by item in record order.
// Members may belong to C or to any of its bases.
template <class C>
class LayoutBuilder {
 public:
  template <class B>
  LayoutBuilder& Int32(std::string name, int32_t B::*m) {
    return Add(std::move(name), ItemKind::Int32, [m](PageWriter& w, const C& o) { w.WriteInt32(o.*m); },
               [m](PageReader& r, C& o) { o.*m = r.ReadInt32(); });
  }
  template <class B>
  LayoutBuilder& Int16(std::string name, int16_t B::*m) {
    return Add(std::move(name), ItemKind::Int16, [m](PageWriter& w, const C& o) { w.WriteInt16(o.*m); },
               [m](PageReader& r, C& o) { o.*m = r.ReadInt16(); });
  }
  template <class B>
  LayoutBuilder& Bool(std::string name, bool B::*m) {
    return Add(std::move(name), ItemKind::Bool, [m](PageWriter& w, const C& o) { w.WriteBool(o.*m); },
               [m](PageReader& r, C& o) { o.*m = r.ReadBool(); });
  }
  // A byte holding the ordinal of an enumeration whose last ordinal is last;
  // a byte past it cannot be read.
  template <class B, class E>
  LayoutBuilder& Enum(std::string name, E B::*m, uint8_t last) {
    return Add(std::move(name), ItemKind::Enum,
               [m](PageWriter& w, const C& o) { w.WriteByte(static_cast<uint8_t>(o.*m)); },
               [m, last, name](PageReader& r, C& o) { o.*m = static_cast<E>(r.ReadOrdinal(last, name)); });
  }
  // A byte holding a set: bit n for the n-th member, only the bits of mask.
  template <class B>
  LayoutBuilder& Set(std::string name, uint8_t B::*m, uint8_t mask) {
    return Add(std::move(name), ItemKind::Set, [m](PageWriter& w, const C& o) { w.WriteByte(o.*m); },
               [m, mask](PageReader& r, C& o) { o.*m = r.ReadSet(mask); });
  }
  template <class B>
  LayoutBuilder& String(std::string name, std::string B::*m) {
    return Add(std::move(name), ItemKind::String, [m](PageWriter& w, const C& o) { w.WriteString(o.*m); },
               [m](PageReader& r, C& o) { o.*m = r.ReadString(); });
  }
  template <class B>
  LayoutBuilder& Text(std::string name, TextLines B::*m) {
    return Add(std::move(name), ItemKind::Text, [m](PageWriter& w, const C& o) { w.WriteText(o.*m); },
               [m](PageReader& r, C& o) { o.*m = r.ReadLines(); });
  }
  template <class B>
  LayoutBuilder& Font(std::string name, TIWFont B::*m) {
    return Add(std::move(name), ItemKind::Font, [m](PageWriter& w, const C& o) { w.WriteFont(o.*m); },
               [m](PageReader& r, C& o) { r.ReadFont(o.*m); });
  }
  template <class B>
  LayoutBuilder& FileRef(std::string name, TIWFileReference B::*m) {
    return Add(std::move(name), ItemKind::FileRef,
               [m](PageWriter& w, const C& o) { w.WriteFileReference(o.*m); },
               [m](PageReader& r, C& o) { o.*m = r.ReadFileReference(); });
  }
  // Items whose value passes through a property with side effects.
  LayoutBuilder& Int32(std::string name, std::function<int32_t(const C&)> get, std::function<void(C&, int32_t)> set) {
    return Add(std::move(name), ItemKind::Int32, [get](PageWriter& w, const C& o) { w.WriteInt32(get(o)); },
               [set](PageReader& r, C& o) { set(o, r.ReadInt32()); });
  }
  LayoutBuilder& Bool(std::string name, std::function<bool(const C&)> get, std::function<void(C&, bool)> set) {
    return Add(std::move(name), ItemKind::Bool, [get](PageWriter& w, const C& o) { w.WriteBool(get(o)); },
               [set](PageReader& r, C& o) { set(o, r.ReadBool()); });
  }
  LayoutBuilder& String(std::string name, std::function<std::string(const C&)> get,
                        std::function<void(C&, const std::string&)> set) {
    return Add(std::move(name), ItemKind::String, [get](PageWriter& w, const C& o) { w.WriteString(get(o)); },
               [set](PageReader& r, C& o) { set(o, r.ReadString()); });
  }
  template <class E>
  LayoutBuilder& Enum(std::string name, std::function<E(const C&)> get, std::function<void(C&, E)> set, uint8_t last) {
    return Add(std::move(name), ItemKind::Enum,
               [get](PageWriter& w, const C& o) { w.WriteByte(static_cast<uint8_t>(get(o))); },
               [set, last, name](PageReader& r, C& o) { set(o, static_cast<E>(r.ReadOrdinal(last, name))); });
  }
  LayoutBuilder& Set(std::string name, std::function<uint8_t(const C&)> get, std::function<void(C&, uint8_t)> set,
                     uint8_t mask) {
    return Add(std::move(name), ItemKind::Set, [get](PageWriter& w, const C& o) { w.WriteByte(get(o)); },
               [set, mask](PageReader& r, C& o) { set(o, r.ReadSet(mask)); });
  }
  LayoutBuilder& Lines(std::string name, std::function<const TextLines&(const C&)> get,
                       std::function<void(C&, TextLines)> set) {
    return Add(std::move(name), ItemKind::Text, [get](PageWriter& w, const C& o) { w.WriteText(get(o)); },
               [set](PageReader& r, C& o) { set(o, r.ReadLines()); });
  }

  // The component name; a read name passes the unique-name rule of the page.
  LayoutBuilder& Name() {
    return Add("Name", ItemKind::Name, [](PageWriter& w, const C& o) { w.WriteString(o.Name()); },
               [](PageReader& r, C& o) {
                 std::string stored = r.ReadString();
                 o.SetName(MakeUniqueComponentName(o.Owner(), o.ClassName(), stored));
               });
  }
  LayoutBuilder& Tag() {
    return Add("Tag", ItemKind::Int32, [](PageWriter& w, const C& o) { w.WriteInt32(o.Tag()); },
               [](PageReader& r, C& o) { o.SetTag(r.ReadInt32()); });
  }
  // Written as the object's index among its owner's components, read into ZIndex.
  LayoutBuilder& ZIndex() {
    return Add("ZIndex", ItemKind::ZIndex, [](PageWriter& w, const C& o) { w.WriteInt32(o.ComponentIndex()); },
               [](PageReader& r, C& o) { o.ZIndex = r.ReadInt32(); });
  }
  // Written as the live tab order widened to 32 bits, read into SavedTabOrder.
  LayoutBuilder& TabOrder() {
    return Add("TabOrder", ItemKind::TabOrder,
               [](PageWriter& w, const C& o) { w.WriteInt32(static_cast<int32_t>(o.TabOrder())); },
               [](PageReader& r, C& o) { o.SavedTabOrder = r.ReadInt32(); });
  }
  // Any other item, such as a repeated sub-record.
  LayoutBuilder& Group(std::string name, std::function<void(PageWriter&, const C&)> write,
                       std::function<void(PageReader&, C&)> read) {
    return Add(std::move(name), ItemKind::Group, std::move(write), std::move(read));
  }
  LayoutBuilder& AfterRead(std::function<void(C&)> f) {
    layout_.afterRead = [f](Component& c) { f(static_cast<C&>(c)); };
    return *this;
  }

  RecordLayout Build() { return std::move(layout_); }

 private:
  LayoutBuilder& Add(std::string name, ItemKind kind, std::function<void(PageWriter&, const C&)> write,
                     std::function<void(PageReader&, C&)> read) {
    layout_.items.push_back(RecordItem{
        std::move(name), kind,
        [write](PageWriter& w, const Component& c) { write(w, static_cast<const C&>(c)); },
        [read](PageReader& r, Component& c) { read(r, static_cast<C&>(c)); }});
    return *this;
  }
  RecordLayout layout_;
};

}  // namespace mardelle
