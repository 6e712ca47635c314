#pragma once
// The page's menus, regions, grids and tree views.
#include <cstdint>
#include <string>

#include "web/controls/container_controls.h"

namespace mardelle {

// A menu and the item tree it shows. The tree is a component of the menu's
// owner placed right after the menu; it is not a page object of its own.
class WebMenu : public TIWMenu {
 public:
  explicit WebMenu(Component* owner) : TIWMenu(owner) {
    auto* menu = new TMainMenu(owner);
    mainMenu_.Set(menu);
    SetAttachedMenu(menu);
  }
  // The tree goes with the menu; when the owner freed it first, the link is
  // already clear and nothing is freed twice.
  ~WebMenu() override { delete mainMenu_.Get(); }
  std::string ClassName() const override { return "WebMenu"; }

  TMainMenu* MainMenu() const { return mainMenu_.Get(); }
  std::string ReservedString;

 private:
  WeakLink<TMainMenu> mainMenu_;
};

class WebRegion : public TIWRegion {
 public:
  using TIWRegion::TIWRegion;
  std::string ClassName() const override { return "WebRegion"; }
  int32_t SavedTabOrder = 0;
  std::string ReservedString;
};

class WebGrid : public TIWGrid {
 public:
  using TIWGrid::TIWGrid;
  std::string ClassName() const override { return "WebGrid"; }
  std::string ReservedString;
};

class WebTreeView : public TIWTreeView {
 public:
  using TIWTreeView::TIWTreeView;
  std::string ClassName() const override { return "WebTreeView"; }
  std::string ReservedString1, ReservedString2, ReservedString3, ReservedString4, ReservedString5,
      ReservedString6;
};

}  // namespace mardelle
