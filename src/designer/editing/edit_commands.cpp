#include "designer/editing/edit_commands.h"

#include <type_traits>
#include <vector>

#include "designer/editing/page_objects.h"
#include "designer/editing/selection.h"
#include "designer/editing/type_codes.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/page_records.h"

namespace mardelle {

namespace {

using namespace type_codes;

bool LinksTo(const DataLink& link, const WebDataSource* source) {
  return source && link.Get() == static_cast<const DataLinkTarget*>(source);
}

void ClearListSource(TIWDBLookupListCombo& o, const WebDataSource* source) {
  if (!LinksTo(o.ListSource, source)) return;
  o.ListSource.Set(nullptr);
  o.KeyField.clear();
  o.ListField.clear();
}

template <class DataSetClass>
void ClearDataSetLinks(DataSetClass& ds, const WebDataSource* source, const WebDBConnection* connection) {
  if (connection && ds.Connection() == connection) ds.SetConnection(nullptr);
  if constexpr (std::is_same_v<DataSetClass, WebTable>) {
    if (source && ds.MasterSource() == source) {
      ds.SetMasterSource(nullptr);
      ds.SetMasterFields(std::string());
    }
  }
}

// The references other objects hold to a data set's data source or to a
// connection, cleared before either goes.
void ClearReferences(TMainWebForm& page, const WebDataSource* source, const WebDBConnection* connection) {
  for (Component* c : PageObjects(page)) {
    const PageRecordClass* cls = PageRecordClassOf(*c);
    switch (cls->code) {
      case kDBGrid: {
        auto& grid = static_cast<WebDBGrid&>(*c);
        if (LinksTo(grid.DataSource, source)) {
          grid.DataSource.Set(nullptr);
          grid.Columns.Clear();
        }
        break;
      }
      case kDBNavigator: {
        auto& nav = static_cast<WebDBNavigator&>(*c);
        if (LinksTo(nav.DataSource, source)) nav.DataSource.Set(nullptr);
        break;
      }
      case kTable:
        ClearDataSetLinks(static_cast<WebTable&>(*c), source, connection);
        break;
      case kQuery:
        // A query's master link goes with the data source itself.
        ClearDataSetLinks(static_cast<WebQuery&>(*c), source, connection);
        break;
      default:
        // The data-aware controls that show one field.
        if (auto* props = dynamic_cast<TIWDataLinkProps*>(c); props && LinksTo(props->DataSource, source)) {
          props->DataSource.Set(nullptr);
          props->DataField.clear();
        }
        if (cls->code == kDBLookupListBox) ClearListSource(static_cast<WebDBLookupListBox&>(*c), source);
        if (cls->code == kDBLookupComboBox) ClearListSource(static_cast<WebDBLookupComboBox&>(*c), source);
        break;
    }
  }
}

// The effects of a command that changed the marks or the order.
SurfaceEffects Repaint() {
  SurfaceEffects e;
  e.repaint = true;
  return e;
}

SurfaceEffects SetMarkOnSelected(TMainWebForm& page, int32_t mark, bool on) {
  bool changed = false;
  for (Component* c : PageObjects(page))
    if (IsSelected(*c)) changed = SetMark(*c, mark, on) || changed;
  if (!changed) return {};
  page.Modified = true;
  return Repaint();
}

// Marks the page when the stacking order differs from before.
void MarkIfReordered(TMainWebForm& page, const std::vector<Component*>& before) {
  if (PageObjects(page) != before) page.Modified = true;
}

}  // namespace

void DeleteWebObject(TMainWebForm& page, Component& object) {
  const WebDataSource* source = nullptr;
  const WebDBConnection* connection = nullptr;
  if (const PageRecordClass* cls = PageRecordClassOf(object)) {
    if (cls->code == kTable) source = static_cast<WebTable&>(object).OwnDataSource();
    if (cls->code == kQuery) source = static_cast<WebQuery&>(object).OwnDataSource();
    if (cls->code == kDBConnection) connection = &static_cast<WebDBConnection&>(object);
  }
  if (source || connection) ClearReferences(page, source, connection);
  delete &object;
}

SurfaceEffects DeleteSelected(TMainWebForm& page) {
  std::vector<Component*> objects = PageObjects(page);
  bool deleted = false;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    if (!IsSelected(**it)) continue;
    DeleteWebObject(page, **it);
    deleted = true;
  }
  if (!deleted) return {};
  page.Modified = true;
  SurfaceEffects e = Repaint();
  e.reloadObjectList = true;
  e.Add(ShowSelectedInInspector(page));
  return e;
}

SurfaceEffects LockSelected(TMainWebForm& page) { return SetMarkOnSelected(page, kLockedMark, true); }
SurfaceEffects UnlockSelected(TMainWebForm& page) { return SetMarkOnSelected(page, kLockedMark, false); }

SurfaceEffects SelectAll(TMainWebForm& page) {
  for (Component* c : PageObjects(page)) SetMark(*c, kSelectedMark, true);
  return Repaint();
}

SurfaceEffects InversionSelect(TMainWebForm& page) {
  for (Component* c : PageObjects(page)) SetMark(*c, kSelectedMark, !IsSelected(*c));
  return Repaint();
}

SurfaceEffects BringToFront(TMainWebForm& page) {
  std::vector<Component*> before = PageObjects(page);
  for (Component* c : before)
    if (IsSelected(*c)) c->SetComponentIndex(page.ComponentCount() - 1);
  MarkIfReordered(page, before);
  return Repaint();
}

SurfaceEffects SendToBack(TMainWebForm& page) {
  std::vector<Component*> before = PageObjects(page);
  for (Component* c : before)
    if (IsSelected(*c)) c->SetComponentIndex(0);
  MarkIfReordered(page, before);
  return Repaint();
}

int64_t GridPosition(int64_t v) { return (v + 3) / 8 * 8; }

SurfaceEffects AlignToGrid(TMainWebForm& page) {
  bool changed = false;
  for (Component* c : PageObjects(page)) {
    if (!IsSelected(*c) || IsLocked(*c)) continue;
    PlacedObject o = *PlacedObject::Of(*c);
    changed = o.MoveTo(GridPosition(o.Left()), GridPosition(o.Top())) || changed;
  }
  if (!changed) return {};
  page.Modified = true;
  return Repaint();
}

}  // namespace mardelle
