#include "model/page_records.h"

#include "core/component.h"

#include <array>
#include <atomic>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <stdexcept>

namespace mardelle {

namespace {
using Registry = std::array<std::optional<PageRecordClass>, kLastPageTypeCode + 1>;
Registry& Classes() {
  static Registry r;
  return r;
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

namespace {
// Registrations change only while a host starts or a test swaps a class; the
// per-thread answers below are dropped whenever that happens.
std::atomic<uint64_t> registryVersion{0};
}  // namespace

const PageRecordClass* PageRecordClassOf(const Component& c) {
  EnsureBuiltInPageClasses();
  // Testing every class costs a cast each; the answer depends only on the
  // object's dynamic type, so each thread remembers it.
  thread_local std::unordered_map<std::type_index, const PageRecordClass*> known;
  thread_local uint64_t knownVersion = 0;
  uint64_t version = registryVersion.load(std::memory_order_acquire);
  if (knownVersion != version) {
    known.clear();
    knownVersion = version;
  }
  std::type_index type(typeid(c));
  if (auto it = known.find(type); it != known.end()) return it->second;
  const PageRecordClass* found = nullptr;
  for (int32_t code = kFirstPageTypeCode; code <= kLastPageTypeCode && !found; ++code) {
    const PageRecordClass* cls = FindPageRecordClass(code);
    if (cls && cls->isInstance && cls->isInstance(c)) found = cls;
  }
  known.emplace(type, found);
  return found;
}

void RegisterBuiltInPageRecordClass(PageRecordClass cls) {
  Classes()[static_cast<size_t>(cls.code)] = std::move(cls);
  registryVersion.fetch_add(1, std::memory_order_release);
}

std::optional<PageRecordClass> RegisterPageRecordClass(PageRecordClass cls) {
  EnsureBuiltInPageClasses();
  if (!IsPageTypeCode(cls.code))
    throw std::invalid_argument("Type code " + std::to_string(cls.code) + " names no page class.");
  auto& e = Classes()[static_cast<size_t>(cls.code)];
  std::optional<PageRecordClass> previous = std::move(e);
  e = std::move(cls);
  registryVersion.fetch_add(1, std::memory_order_release);
  return previous;
}

void UnregisterPageRecordClass(int32_t code) {
  EnsureBuiltInPageClasses();
  if (IsPageTypeCode(code)) Classes()[static_cast<size_t>(code)].reset();
  registryVersion.fetch_add(1, std::memory_order_release);
}

ScopedPageRecordClass::ScopedPageRecordClass(PageRecordClass cls) : code_(cls.code) {
  previous_ = RegisterPageRecordClass(std::move(cls));
}

ScopedPageRecordClass::~ScopedPageRecordClass() {
  if (previous_)
    RegisterPageRecordClass(std::move(*previous_));
  else
    UnregisterPageRecordClass(code_);
}

}  // namespace mardelle
