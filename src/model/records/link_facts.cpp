#include "model/records/link_facts.h"

#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"

namespace mardelle {

namespace {

bool LinksTo(const DataLink& link, const WebDataSource* source) {
  return source && link.Get() == static_cast<const DataLinkTarget*>(source);
}

// A control that shows one field: it loses the data source and the field.
template <class C>
void ForgetFieldLink(Component& c, const WebDataSource* source, const WebDBConnection*) {
  auto& o = static_cast<C&>(c);
  if (!LinksTo(o.DataSource, source)) return;
  o.DataSource.Set(nullptr);
  o.DataField.clear();
}

// A lookup control also loses the list it looks values up in.
template <class C>
void ForgetLookupLinks(Component& c, const WebDataSource* source, const WebDBConnection* connection) {
  ForgetFieldLink<C>(c, source, connection);
  auto& o = static_cast<C&>(c);
  if (!LinksTo(o.ListSource, source)) return;
  o.ListSource.Set(nullptr);
  o.KeyField.clear();
  o.ListField.clear();
}

template <class C>
WebDataSource* OwnDataSourceOf(Component& c) {
  return static_cast<C&>(c).OwnDataSource();
}

template <class C>
void FieldControl(PageRecordClass& cls) {
  cls.forgetLinks = ForgetFieldLink<C>;
}

}  // namespace

template <> void AddLinkFacts<WebDBCheckBox>(PageRecordClass& cls) { FieldControl<WebDBCheckBox>(cls); }
template <> void AddLinkFacts<WebDBComboBox>(PageRecordClass& cls) { FieldControl<WebDBComboBox>(cls); }
template <> void AddLinkFacts<WebDBEdit>(PageRecordClass& cls) { FieldControl<WebDBEdit>(cls); }
template <> void AddLinkFacts<WebDBImage>(PageRecordClass& cls) { FieldControl<WebDBImage>(cls); }
template <> void AddLinkFacts<WebDBLabel>(PageRecordClass& cls) { FieldControl<WebDBLabel>(cls); }
template <> void AddLinkFacts<WebDBListBox>(PageRecordClass& cls) { FieldControl<WebDBListBox>(cls); }
template <> void AddLinkFacts<WebDBFile>(PageRecordClass& cls) { FieldControl<WebDBFile>(cls); }
template <> void AddLinkFacts<WebDBMemo>(PageRecordClass& cls) { FieldControl<WebDBMemo>(cls); }
template <> void AddLinkFacts<WebDBText>(PageRecordClass& cls) { FieldControl<WebDBText>(cls); }

template <>
void AddLinkFacts<WebDBLookupListBox>(PageRecordClass& cls) {
  cls.forgetLinks = ForgetLookupLinks<WebDBLookupListBox>;
}

template <>
void AddLinkFacts<WebDBLookupComboBox>(PageRecordClass& cls) {
  cls.forgetLinks = ForgetLookupLinks<WebDBLookupComboBox>;
}

// A navigator has no field of its own.
template <>
void AddLinkFacts<WebDBNavigator>(PageRecordClass& cls) {
  cls.forgetLinks = [](Component& c, const WebDataSource* source, const WebDBConnection*) {
    auto& nav = static_cast<WebDBNavigator&>(c);
    if (LinksTo(nav.DataSource, source)) nav.DataSource.Set(nullptr);
  };
}

// A grid's columns name fields of the data set it loses.
template <>
void AddLinkFacts<WebDBGrid>(PageRecordClass& cls) {
  cls.forgetLinks = [](Component& c, const WebDataSource* source, const WebDBConnection*) {
    auto& grid = static_cast<WebDBGrid&>(c);
    if (!LinksTo(grid.DataSource, source)) return;
    grid.DataSource.Set(nullptr);
    grid.Columns.Clear();
  };
}

template <>
void AddLinkFacts<WebTable>(PageRecordClass& cls) {
  cls.ownDataSource = OwnDataSourceOf<WebTable>;
  cls.forgetLinks = [](Component& c, const WebDataSource* source, const WebDBConnection* connection) {
    auto& table = static_cast<WebTable&>(c);
    if (connection && table.Connection() == connection) table.SetConnection(nullptr);
    if (source && table.MasterSource() == source) {
      table.SetMasterSource(nullptr);
      table.SetMasterFields(std::string());
    }
  };
}

// A query's master link goes with the data source itself.
template <>
void AddLinkFacts<WebQuery>(PageRecordClass& cls) {
  cls.ownDataSource = OwnDataSourceOf<WebQuery>;
  cls.forgetLinks = [](Component& c, const WebDataSource*, const WebDBConnection* connection) {
    auto& query = static_cast<WebQuery&>(c);
    if (connection && query.Connection() == connection) query.SetConnection(nullptr);
  };
}

}  // namespace mardelle
