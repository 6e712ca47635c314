#pragma once
// The items of the inspector's object list: a name part and a type part
// joined by the character with code 1, the page's item first.
#include <string>
#include <vector>

namespace mardelle {

class Component;
class TMainWebForm;

constexpr char kItemSeparator = '\x01';

// " [Page]", the separator and a blank: its leading blank sorts it first.
std::string PageItem();
// The object's Name, the separator and its class name without the first
// three letters ("WebDBGrid" gives "DBGrid").
std::string ObjectItem(const Component& object);
// The page's item and one per page object, sorted without regard to letter
// case.
std::vector<std::string> ObjectListItems(const TMainWebForm& page);

std::string ItemNamePart(const std::string& item);
std::string ItemTypePart(const std::string& item);
// The item with another name part and the same type part.
std::string RenamedItem(const std::string& item, const std::string& newName);

}  // namespace mardelle
