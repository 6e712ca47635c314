#include "inspector/object_list_items.h"

#include <algorithm>
#include <cctype>

#include "core/component.h"
#include "model/main_web_form.h"
#include "model/page_records.h"

namespace mardelle {

namespace {

bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::string PageItem() { return std::string(" [Page]") + kItemSeparator + " "; }

std::string ObjectItem(const Component& object) {
  const std::string cls = object.ClassName();
  return object.Name() + kItemSeparator + (cls.size() > 3 ? cls.substr(3) : std::string());
}

std::vector<std::string> ObjectListItems(const TMainWebForm& page) {
  std::vector<std::string> items{PageItem()};
  items.reserve(static_cast<size_t>(page.ComponentCount()) + 1);
  for (int i = 0; i < page.ComponentCount(); ++i) {
    // What an object keeps for itself (a menu's own menu) is no page object.
    const Component& c = *page.Components(i);
    if (PageRecordClassOf(c)) items.push_back(ObjectItem(c));
  }
  std::stable_sort(items.begin(), items.end(), LessNoCase);
  return items;
}

std::string ItemNamePart(const std::string& item) { return item.substr(0, item.find(kItemSeparator)); }

std::string ItemTypePart(const std::string& item) {
  const size_t at = item.find(kItemSeparator);
  return at == std::string::npos ? std::string() : item.substr(at + 1);
}

std::string RenamedItem(const std::string& item, const std::string& newName) {
  return newName + kItemSeparator + ItemTypePart(item);
}

}  // namespace mardelle
