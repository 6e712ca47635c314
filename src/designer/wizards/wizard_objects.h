#pragma once
// Creating the wizards' objects: each one as the palette would place it
// (next free name, the class's size and defaults, selected), then given
// the wizard's own values.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "designer/editing/create_web_object.h"
#include "model/page_records.h"

namespace mardelle {

template <class T>
T* CreateWizardObject(TMainWebForm& page, const std::string& className, int32_t left, int32_t top) {
  const PageRecordClass* cls = FindPageRecordClass(className);
  T* obj = cls ? AsPageObject<T>(CreateWebObject(page, cls->code, left, top)) : nullptr;
  if (!obj) throw std::logic_error("The class " + className + " cannot be created on a page.");
  return obj;
}

// The colours the generated grid uses.
constexpr int32_t kInfoBackground = static_cast<int32_t>(0xFF000018u);
constexpr int32_t kButtonFace = static_cast<int32_t>(0xFF00000Fu);
constexpr int32_t kAlternateRowGrey = 0x00F0F0F0;

}  // namespace mardelle
