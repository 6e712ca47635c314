#include "web/controls/list_controls.h"

#include <algorithm>
#include <cctype>

namespace mardelle {

namespace {
bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}
}  // namespace

void TIWItemsControl::SetItems(const std::vector<std::string>& items) {
  items_ = items;
  if (sorted_) Sort();
  if (itemIndex_ >= static_cast<int32_t>(items_.size())) itemIndex_ = -1;
}

void TIWItemsControl::SetItemIndex(int32_t index) {
  itemIndex_ = (index >= 0 && index < static_cast<int32_t>(items_.size())) ? index : -1;
}

void TIWItemsControl::SetSorted(bool sorted) {
  if (sorted_ == sorted) return;
  sorted_ = sorted;
  if (sorted_) Sort();
}

void TIWItemsControl::Sort() {
  std::vector<size_t> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return LessNoCase(items_[a], items_[b]); });
  std::vector<std::string> sortedItems;
  int32_t newIndex = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    if (static_cast<int32_t>(order[i]) == itemIndex_) newIndex = static_cast<int32_t>(i);
    sortedItems.push_back(std::move(items_[order[i]]));
  }
  items_ = std::move(sortedItems);
  itemIndex_ = newIndex;
}

}  // namespace mardelle
