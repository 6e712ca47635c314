#include "designer/editing/edit_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "designer/editing/page_objects.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/page_records.h"

namespace mardelle {

namespace {

using namespace page_change;

SurfaceEffects SetMarkOnSelected(TMainWebForm& page, int32_t mark, bool on) {
  std::vector<std::string> changed;
  for (Component* c : PageObjects(page))
    if (IsSelected(*c) && SetMark(*c, mark, on)) changed.push_back(c->Name());
  if (!changed.empty()) page.Edited(PageChange::Edit(kLocks, std::move(changed)));
  return {};
}

// Reports the new stacking order; the page is modified when it differs
// from before.
void ReportOrder(TMainWebForm& page, const std::vector<Component*>& before) {
  std::vector<std::string> moved;
  for (Component* c : before)
    if (IsSelected(*c)) moved.push_back(c->Name());
  const bool restacked = PageObjects(page) != before;
  page.Edited(restacked ? PageChange::Edit(kOrder, std::move(moved)) : PageChange::View(kOrder, std::move(moved)));
}

}  // namespace

void DeleteWebObject(TMainWebForm& page, Component& object) {
  // Each class says which of its links point at what goes.
  const PageRecordClass* cls = PageRecordClassOf(object);
  const WebDataSource* source = cls && cls->ownDataSource ? cls->ownDataSource(object) : nullptr;
  const WebDBConnection* connection = AsPageObject<WebDBConnection>(&object);
  if (source || connection) {
    for (Component* c : PageObjects(page)) {
      const PageRecordClass* holder = PageRecordClassOf(*c);
      if (c != &object && holder && holder->forgetLinks) holder->forgetLinks(*c, source, connection);
    }
  }
  delete &object;
}

SurfaceEffects DeleteSelected(TMainWebForm& page) {
  std::vector<Component*> objects = PageObjects(page);
  std::vector<std::string> deleted;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    if (!IsSelected(**it)) continue;
    deleted.push_back((*it)->Name());
    DeleteWebObject(page, **it);
  }
  if (deleted.empty()) return {};
  std::reverse(deleted.begin(), deleted.end());  // in component order
  page.Edited(PageChange::Edit(kObjectsRemoved | kSelection | kSelectionShown, std::move(deleted)));
  return {};
}

SurfaceEffects LockSelected(TMainWebForm& page) { return SetMarkOnSelected(page, kLockedMark, true); }
SurfaceEffects UnlockSelected(TMainWebForm& page) { return SetMarkOnSelected(page, kLockedMark, false); }

SurfaceEffects SelectAll(TMainWebForm& page) {
  for (Component* c : PageObjects(page)) SetMark(*c, kSelectedMark, true);
  page.Edited(PageChange::View(kSelection));
  return {};
}

SurfaceEffects InversionSelect(TMainWebForm& page) {
  for (Component* c : PageObjects(page)) SetMark(*c, kSelectedMark, !IsSelected(*c));
  page.Edited(PageChange::View(kSelection));
  return {};
}

SurfaceEffects BringToFront(TMainWebForm& page) {
  std::vector<Component*> before = PageObjects(page);
  for (Component* c : before)
    if (IsSelected(*c)) c->SetComponentIndex(page.ComponentCount() - 1);
  ReportOrder(page, before);
  return {};
}

SurfaceEffects SendToBack(TMainWebForm& page) {
  std::vector<Component*> before = PageObjects(page);
  for (Component* c : before)
    if (IsSelected(*c)) c->SetComponentIndex(0);
  ReportOrder(page, before);
  return {};
}

int64_t GridPosition(int64_t v) { return (v + 3) / 8 * 8; }

SurfaceEffects AlignToGrid(TMainWebForm& page) {
  std::vector<std::string> changed;
  for (Component* c : PageObjects(page)) {
    if (!IsSelected(*c) || IsLocked(*c)) continue;
    PlacedObject o = *PlacedObject::Of(*c);
    if (o.MoveTo(GridPosition(o.Left()), GridPosition(o.Top()))) changed.push_back(c->Name());
  }
  if (!changed.empty()) page.Edited(PageChange::Edit(kGeometry, std::move(changed)));
  return {};
}

}  // namespace mardelle
