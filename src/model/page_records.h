#pragma once
// The one description of each page class: its type code and class name, its
// record in the page stream, its place on the designer's palette, its size and
// defaults when the designer creates it, and the facts the runtime asks of it.
// A class is found by its type code, its class name or an object's own type.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/component.h"

namespace mardelle {

class DataSet;
class PageReader;
class PageWriter;
class TMainWebForm;
class WebDataSource;
class WebDBConnection;
class TPrp;

constexpr int32_t kFirstPageTypeCode = 1;
constexpr int32_t kLastPageTypeCode = 40;
constexpr int32_t kUnusedPageTypeCode = 16;

// True for a code that names a class of the page stream (1 to 40, not 16).
bool IsPageTypeCode(int32_t code);

// A button of the designer's object palette. Row 1 opens with the "Select"
// button, which creates nothing; position counts the class buttons of a row
// from 0. Row 0: the class has no button and reaches a page only through a
// page file or the clipboard.
struct PalettePlace {
  int row = 0;
  int position = -1;
  std::string hint;  // the class name without "Web"
};

struct PageRecordClass {
  int32_t code = 0;
  std::string className;
  // The object's own type: the identity a component is looked up by.
  std::type_index type = typeid(void);

  // Creates the object owned by the page (a visual object also gets the page
  // as its parent) and returns it.
  std::function<Component*(TMainWebForm& page)> create;
  // Write and read the class's record; both throw on failure.
  std::function<void(PageWriter&, const Component&)> write;
  std::function<void(PageReader&, Component&)> read;
  // The tab order saved with an entry control, for classes that keep one.
  std::function<int32_t*(Component&)> savedTabOrder;
  // Links a data-aware object's data names through a lookup of data sources.
  std::function<void(Component&, const std::function<Component*(const std::string&)>& dataSourceOf)> resolveLinks;

  // The designer's facts.
  PalettePlace palette;
  // Drawn on the design surface as a 28 x 28 icon at its position instead
  // of a box of its size (the database objects and the timer).
  bool iconOnSurface = false;
  // The size a new object gets; 0 x 0 for the database objects, which have
  // no size of their own.
  int32_t defaultWidth = 0, defaultHeight = 0;
  // Gives a newly created object its default size and the class's creation
  // defaults (its text, lines or items from its name, and the like).
  std::function<void(Component& object, const std::string& name)> applyCreationDefaults;

  // The runtime's facts; null where the class has none.
  // The value text of an entry control; false when a list has no item selected.
  bool (*valueText)(const Component&, std::string& text) = nullptr;
  // The name the runtime's messages use for the control (empty: its Name).
  const std::string& (*friendlyName)(const Component&) = nullptr;
  // The control's own text for a value that does not convert (empty: none).
  const std::string& (*convertErrorMsg)(const Component&) = nullptr;
  // The page a click on the object loads (empty: none).
  const std::string& (*linkPage)(const Component&) = nullptr;
  // The object as a data set (tables and queries).
  DataSet* (*dataSet)(Component&) = nullptr;

  // The links a deleted object leaves behind; null where the class has none.
  // The data source through which other objects show this data set.
  WebDataSource* (*ownDataSource)(Component&) = nullptr;
  // Clears what this object holds of a data source or a connection that is
  // going (either may be none).
  void (*forgetLinks)(Component& object, const WebDataSource* source, const WebDBConnection* connection) = nullptr;
};

// The class registered for a code, or none.
const PageRecordClass* FindPageRecordClass(int32_t code);
// The class of that exact class name (letter case counts), or none.
const PageRecordClass* FindPageRecordClass(const std::string& className);
// The class of a component by its own type, in one lookup, or none. A type
// derived from a page class is not that class.
const PageRecordClass* PageRecordClassOf(const Component& c);

// The object as page class C when it is one, else null.
template <class C>
C* AsPageObject(Component* c) {
  return c && typeid(*c) == typeid(C) ? static_cast<C*>(c) : nullptr;
}

// The palette's classes in palette order: row 1 before row 2, each row by
// position.
std::vector<const PageRecordClass*> PaletteClasses();

// Registers the system's own classes; the lookups below call it first.
void EnsureBuiltInPageClasses();
// Registration of the system's own classes (from EnsureBuiltInPageClasses only).
void RegisterBuiltInPageRecordClass(PageRecordClass cls);

// The registry holds the system's own classes, registered once; lookups read
// it without a lock. Only a test changes it, through this swap, while no
// other thread reads pages: it registers a class (or takes the class of a
// code away) for its lifetime and puts the previous entry back after.
class ScopedPageRecordClass {
 public:
  // Throws std::invalid_argument for a code that is not a page type code.
  explicit ScopedPageRecordClass(PageRecordClass cls);
  // Takes the class of code away.
  explicit ScopedPageRecordClass(int32_t code);
  ~ScopedPageRecordClass();
  ScopedPageRecordClass(const ScopedPageRecordClass&) = delete;
  ScopedPageRecordClass& operator=(const ScopedPageRecordClass&) = delete;

 private:
  int32_t code_;
  std::optional<PageRecordClass> previous_;
};

}  // namespace mardelle
