#include "model/page_records.h"

#include <array>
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

const PageRecordClass* PageRecordClassOf(const Component& c) {
  EnsureBuiltInPageClasses();
  for (int32_t code = kFirstPageTypeCode; code <= kLastPageTypeCode; ++code) {
    const PageRecordClass* cls = FindPageRecordClass(code);
    if (cls && cls->isInstance && cls->isInstance(c)) return cls;
  }
  return nullptr;
}

void RegisterBuiltInPageRecordClass(PageRecordClass cls) {
  Classes()[static_cast<size_t>(cls.code)] = std::move(cls);
}

std::optional<PageRecordClass> RegisterPageRecordClass(PageRecordClass cls) {
  EnsureBuiltInPageClasses();
  if (!IsPageTypeCode(cls.code))
    throw std::invalid_argument("Type code " + std::to_string(cls.code) + " names no page class.");
  auto& e = Classes()[static_cast<size_t>(cls.code)];
  std::optional<PageRecordClass> previous = std::move(e);
  e = std::move(cls);
  return previous;
}

void UnregisterPageRecordClass(int32_t code) {
  EnsureBuiltInPageClasses();
  if (IsPageTypeCode(code)) Classes()[static_cast<size_t>(code)].reset();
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
