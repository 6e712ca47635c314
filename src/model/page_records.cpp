#include "model/page_records.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

namespace mardelle {

namespace {
using Registry = std::array<std::optional<PageRecordClass>, kLastPageTypeCode + 1>;
Registry& Classes() {
  static Registry r;
  return r;
}
// The code of each registered type. Registrations change only while a host
// starts or a test swaps a class, never while pages are served.
std::unordered_map<std::type_index, int32_t>& CodesByType() {
  static std::unordered_map<std::type_index, int32_t> codes;
  return codes;
}

// Rebuilds the type index after a change; a type registered under two codes
// is found under the lower one.
void Reindex() {
  CodesByType().clear();
  for (int32_t code = kLastPageTypeCode; code >= kFirstPageTypeCode; --code)
    if (const auto& e = Classes()[static_cast<size_t>(code)]) CodesByType()[e->type] = code;
}

// Puts entry in the slot of code and returns what was there.
std::optional<PageRecordClass> Swap(int32_t code, std::optional<PageRecordClass> entry) {
  EnsureBuiltInPageClasses();
  if (!IsPageTypeCode(code)) throw std::invalid_argument("Type code " + std::to_string(code) + " names no page class.");
  auto& slot = Classes()[static_cast<size_t>(code)];
  std::optional<PageRecordClass> previous = std::move(slot);
  slot = std::move(entry);
  Reindex();
  return previous;
}
}  // namespace

bool IsPageTypeCode(int32_t code) {
  return code >= kFirstPageTypeCode && code <= kLastPageTypeCode && code != kUnusedPageTypeCode;
}

const PageRecordClass* FindPageRecordClass(int32_t code) {
  EnsureBuiltInPageClasses();
  if (!IsPageTypeCode(code)) return nullptr;
  auto& e = Classes()[static_cast<size_t>(code)];
  return e ? &*e : nullptr;
}

const PageRecordClass* FindPageRecordClass(const std::string& className) {
  EnsureBuiltInPageClasses();
  for (auto& e : Classes())
    if (e && e->className == className) return &*e;
  return nullptr;
}

const PageRecordClass* PageRecordClassOf(const Component& c) {
  EnsureBuiltInPageClasses();
  auto it = CodesByType().find(std::type_index(typeid(c)));
  if (it == CodesByType().end()) return nullptr;
  const auto& e = Classes()[static_cast<size_t>(it->second)];
  return e && e->type == typeid(c) ? &*e : nullptr;
}

std::vector<const PageRecordClass*> PaletteClasses() {
  EnsureBuiltInPageClasses();
  std::vector<const PageRecordClass*> classes;
  for (auto& e : Classes())
    if (e && e->palette.row > 0) classes.push_back(&*e);
  std::sort(classes.begin(), classes.end(), [](const PageRecordClass* a, const PageRecordClass* b) {
    return a->palette.row != b->palette.row ? a->palette.row < b->palette.row
                                            : a->palette.position < b->palette.position;
  });
  return classes;
}

void RegisterBuiltInPageRecordClass(PageRecordClass cls) {
  Classes()[static_cast<size_t>(cls.code)] = std::move(cls);
  Reindex();
}

ScopedPageRecordClass::ScopedPageRecordClass(PageRecordClass cls) : code_(cls.code) {
  previous_ = Swap(code_, std::move(cls));
}

ScopedPageRecordClass::ScopedPageRecordClass(int32_t code) : code_(code) { previous_ = Swap(code_, std::nullopt); }

ScopedPageRecordClass::~ScopedPageRecordClass() { Swap(code_, std::move(previous_)); }

}  // namespace mardelle
