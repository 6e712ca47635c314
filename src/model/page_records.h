#pragma once
// The object classes a page stream carries, by type code.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mardelle {

class Component;
class PageReader;
class PageWriter;
class TMainWebForm;

constexpr int32_t kFirstPageTypeCode = 1;
constexpr int32_t kLastPageTypeCode = 40;
constexpr int32_t kUnusedPageTypeCode = 16;

// True for a code that names a class of the page stream (1 to 40, not 16).
bool IsPageTypeCode(int32_t code);

struct PageRecordClass {
  int32_t code = 0;
  std::string className;
  // Creates the object owned by the page (a visual object also gets the page
  // as its parent) and returns it.
  std::function<Component*(TMainWebForm& page)> create;
  // Whether a component is of this class.
  std::function<bool(const Component&)> isInstance;
  // Write and read the class's record; both throw on failure.
  std::function<void(PageWriter&, const Component&)> write;
  std::function<void(PageReader&, Component&)> read;
  // The tab order saved with an entry control, for classes that keep one.
  std::function<int32_t*(Component&)> savedTabOrder;
  // Links a data-aware object's data names through a lookup of data sources.
  std::function<void(Component&, const std::function<Component*(const std::string&)>& dataSourceOf)> resolveLinks;
};

// The class registered for code, or none.
const PageRecordClass* FindPageRecordClass(int32_t code);
// The class of a component, testing the codes in ascending order, or none.
const PageRecordClass* PageRecordClassOf(const Component& c);

// Registers the system's own classes; the lookups below call it first.
void EnsureBuiltInPageClasses();
// Registration of the system's own classes (from EnsureBuiltInPageClasses only).
void RegisterBuiltInPageRecordClass(PageRecordClass cls);

// Registers a class under its code, replacing any earlier one, and returns the
// entry it replaced. Throws std::invalid_argument for a code that is not a
// page type code. Registration happens while the host starts.
std::optional<PageRecordClass> RegisterPageRecordClass(PageRecordClass cls);
// Removes the class of a code.
void UnregisterPageRecordClass(int32_t code);

// Registers a class for its lifetime and puts the previous entry back after.
class ScopedPageRecordClass {
 public:
  explicit ScopedPageRecordClass(PageRecordClass cls);
  ~ScopedPageRecordClass();
  ScopedPageRecordClass(const ScopedPageRecordClass&) = delete;
  ScopedPageRecordClass& operator=(const ScopedPageRecordClass&) = delete;

 private:
  int32_t code_;
  std::optional<PageRecordClass> previous_;
};

}  // namespace mardelle
