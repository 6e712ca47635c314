#include "model/properties/page_lists.h"

#include "model/main_web_form.h"
#include "model/objects/database_objects.h"

namespace mardelle {

std::string ComponentList(const TMainWebForm* page) {
  std::string text;
  if (!page) return text;
  for (int i = 0; i < page->ComponentCount(); ++i)
    if (!page->Components(i)->Name().empty()) text += page->Components(i)->Name() + "\r\n";
  return text;
}

std::string QueryList(const TMainWebForm* page) {
  std::string text;
  if (!page) return text;
  for (int i = 0; i < page->ComponentCount(); ++i)
    if (dynamic_cast<const WebQuery*>(page->Components(i))) text += page->Components(i)->Name() + "\r\n";
  return text;
}

std::string GetDataSetFieldNames(const TMainWebForm* page, const std::string& dataSetName) {
  if (!page || dataSetName.empty()) return {};
  Component* c = page->FindComponentExact(dataSetName);
  DataSet* ds = dynamic_cast<WebTable*>(c);
  if (!ds) ds = dynamic_cast<WebQuery*>(c);
  if (!ds) return {};
  try {
    std::string text;
    for (const std::string& name : ds->GetFieldNames()) text += name + "\r\n";
    return text;
  } catch (...) {
    // A data set whose names cannot be read offers no list.
    return {};
  }
}

}  // namespace mardelle
