#pragma once
// The facts the runtime asks of a class (its value text, the names its
// messages use, its link page, its data set), for the classes that have them.
#include "model/page_records.h"

namespace mardelle {

// Classes without such facts add nothing.
template <class C>
void AddRuntimeFacts(PageRecordClass&) {}

class WebMemo;
class WebEdit;
class WebComboBox;
class WebListBox;
class WebCheckBox;
class WebButton;
class WebLink;
class WebImageFile;
class WebTable;
class WebQuery;

template <> void AddRuntimeFacts<WebMemo>(PageRecordClass& cls);
template <> void AddRuntimeFacts<WebEdit>(PageRecordClass& cls);
template <> void AddRuntimeFacts<WebComboBox>(PageRecordClass& cls);
template <> void AddRuntimeFacts<WebListBox>(PageRecordClass& cls);
template <> void AddRuntimeFacts<WebCheckBox>(PageRecordClass& cls);
template <> void AddRuntimeFacts<WebButton>(PageRecordClass& cls);
template <> void AddRuntimeFacts<WebLink>(PageRecordClass& cls);
template <> void AddRuntimeFacts<WebImageFile>(PageRecordClass& cls);
template <> void AddRuntimeFacts<WebTable>(PageRecordClass& cls);
template <> void AddRuntimeFacts<WebQuery>(PageRecordClass& cls);

}  // namespace mardelle
