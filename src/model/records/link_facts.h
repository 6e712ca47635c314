#pragma once
// What a class holds of other objects by link, for the designer's delete:
// a data set's data source that others show, and the links an object clears
// when the data source or connection it holds goes.
#include "model/page_records.h"

namespace mardelle {

// Classes that hold no such links add nothing.
template <class C>
void AddLinkFacts(PageRecordClass&) {}

class WebDBCheckBox;
class WebDBComboBox;
class WebDBEdit;
class WebDBGrid;
class WebDBImage;
class WebDBLabel;
class WebDBListBox;
class WebDBLookupListBox;
class WebDBLookupComboBox;
class WebDBFile;
class WebDBMemo;
class WebDBNavigator;
class WebDBText;
class WebTable;
class WebQuery;

template <> void AddLinkFacts<WebDBCheckBox>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBComboBox>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBEdit>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBGrid>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBImage>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBLabel>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBListBox>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBLookupListBox>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBLookupComboBox>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBFile>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBMemo>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBNavigator>(PageRecordClass& cls);
template <> void AddLinkFacts<WebDBText>(PageRecordClass& cls);
template <> void AddLinkFacts<WebTable>(PageRecordClass& cls);
template <> void AddLinkFacts<WebQuery>(PageRecordClass& cls);

}  // namespace mardelle
