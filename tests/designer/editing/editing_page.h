#pragma once
// A page for the editing tests with objects placed by hand.
#include <cstdint>
#include <string>
#include <vector>

#include "core/component.h"
#include "designer/editing/page_objects.h"
#include "model/main_web_form.h"
#include "model/page_change.h"
#include "model/page_records.h"
#include "web/control.h"

namespace mardelle::test {

// Type codes the tests place.
enum Code : int32_t {
  kLabel = 1, kEdit = 4, kButton = 6, kMenu = 19, kTimer = 22, kDBEdit = 27, kDBGrid = 28,
  kDBNavigator = 36, kDBLookupComboBox = 33, kConnection = 38, kTable = 39, kQuery = 40
};

// Places an object of a class; a visual object gets the size, the others only
// the position.
inline Component* Place(TMainWebForm& page, int32_t code, const std::string& name, int32_t left, int32_t top,
                        int32_t width = 0, int32_t height = 0, int32_t tag = 0) {
  const PageRecordClass* cls = FindPageRecordClass(code);
  Component* obj = cls->create(page);
  obj->SetName(name);
  obj->SetTag(tag);
  PlacedObject place = *PlacedObject::Of(*obj);
  place.MoveTo(left, top);
  place.SetBounds(left, top, width, height);
  return obj;
}

inline TIWControl& Control(Component* c) { return *static_cast<TIWControl*>(c); }

// Hears a page's change records as the designer's views do, and what a view
// of the selection would show when told to follow it.
class HeardChanges : public PageEditListener {
 public:
  explicit HeardChanges(TMainWebForm& page) : page_(page) { page_.EditListener = this; }
  ~HeardChanges() override { page_.EditListener = nullptr; }
  HeardChanges(const HeardChanges&) = delete;
  HeardChanges& operator=(const HeardChanges&) = delete;

  void PageEdited(const PageChange& change) override {
    kinds |= change.kinds;
    if (change.Has(page_change::kSelectionShown)) shown = SingleSelected(page_);
  }
  bool Heard(uint32_t kind) const { return (kinds & kind) != 0; }
  void Clear() {
    kinds = 0;
    shown = nullptr;
  }

  uint32_t kinds = 0;  // of every record heard since the last Clear
  Component* shown = nullptr;

 private:
  TMainWebForm& page_;
};

}  // namespace mardelle::test
