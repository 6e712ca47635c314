#include "web/controls/list_controls.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "web/control_render.h"

namespace mardelle {

bool LessTextNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

void TIWItemsControl::SetItems(TextLines items) {
  items_ = std::move(items);
  if (sorted_) Sort();
  if (itemIndex_ >= static_cast<int32_t>(items_.size())) itemIndex_ = -1;
}

void TIWItemsControl::SetItemIndex(int32_t index) {
  itemIndex_ = index < static_cast<int32_t>(items_.size()) ? index : -1;
}

void TIWItemsControl::SetSorted(bool sorted) {
  if (sorted_ == sorted) return;
  sorted_ = sorted;
  if (sorted_) Sort();
}

void TIWItemsControl::Sort() {
  // Views into the held text: the order costs a view a line, not a copy.
  std::vector<std::string_view> lines(items_.begin(), items_.end());
  std::vector<size_t> order(lines.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&lines](size_t a, size_t b) { return LessTextNoCase(lines[a], lines[b]); });
  TextLines sortedItems;
  // No selection stays as it was given.
  int32_t newIndex = itemIndex_ < 0 ? itemIndex_ : -1;
  for (size_t i = 0; i < order.size(); ++i) {
    if (static_cast<int32_t>(order[i]) == itemIndex_) newIndex = static_cast<int32_t>(i);
    sortedItems.push_back(lines[order[i]]);
  }
  items_ = std::move(sortedItems);
  itemIndex_ = newIndex;
}

}  // namespace mardelle

namespace mardelle {

namespace {
// An item's text, without the value of a text=value pair.
std::string_view ItemText(std::string_view item, bool haveValues) {
  if (!haveValues) return item;
  size_t eq = item.find('=');
  return eq == std::string_view::npos ? item : item.substr(0, eq);
}

int32_t PostedIndex(std::string_view text, size_t count) {
  if (text.empty() || text.size() > 9) return -1;
  int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v < static_cast<int32_t>(count) ? v : -1;
}

// A chosen index as a session holds it for a shared page, and back.
std::string HeldIndex(int32_t index) { return std::to_string(index); }
int32_t IndexHeld(std::string_view text) {
  int32_t v = -1;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// A list's choice posted against the one it has.
TIWControl::PostChange ChoiceChange(int32_t posted, int32_t now, std::string& text) {
  // Every negative index is the same "none".
  if (posted == now || (posted < 0 && now < 0)) return TIWControl::PostChange::kSame;
  text = HeldIndex(posted);
  return TIWControl::PostChange::kPosted;
}
}  // namespace

TIWControl::PostChange TIWCustomListCombo::PostedChange(const std::string_view* posted, std::string& text) const {
  // A list that posts nothing selects nothing.
  return ChoiceChange(PostedItemIndex(posted), ItemIndex(), text);
}

TIWControl::Likeness TIWCustomListCombo::RendersLike(const TIWControl& other) const {
  if (!RendersBaseLike(other)) return kUnlike;
  const auto& o = static_cast<const TIWCustomListCombo&>(other);
  return Items() == o.Items() && ItemIndex() == o.ItemIndex() && ItemsHaveValues == o.ItemsHaveValues &&
                 NoSelectionText == o.NoSelectionText && RequireSelection == o.RequireSelection &&
                 UseSize == o.UseSize && DoSubmitValidation == o.DoSubmitValidation && Editable == o.Editable &&
                 ReadOnly == o.ReadOnly && Required == o.Required && ExtraTagParams == o.ExtraTagParams
             ? kLike
             : kUnlike;
}

void TIWItemsControl::TakePosted(std::string text) { SetItemIndex(IndexHeld(text)); }

bool TIWItemsControl::WritePosted(RenderContext& ctx, std::string_view text) const {
  RenderSelected(ctx, IndexHeld(text));
  return true;
}

void TIWCustomListCombo::RenderSelect(RenderContext& ctx, int32_t rows, bool multiple, int32_t selected,
                                      const std::vector<int32_t>& alsoSelected) const {
  OpenElement(ctx, *this, "select", {}, UseSize || rows > 1);
  ctx.out.Attr("name", Name());
  if (rows > 1) ctx.out.Attr("size", std::to_string(rows));
  if (multiple) ctx.out.Raw(" multiple");
  if (!Enabled || ReadOnly || !Editable) ctx.out.Raw(" disabled");
  if (Required && DoSubmitValidation) ctx.out.Raw(" required");
  WriteExtraTagParams(ctx, TIWInputProps::ExtraTagParams);
  ctx.out.Raw(">");
  // Without a selection the list offers its no-selection entry first.
  if (selected < 0 || !RequireSelection) {
    ctx.out.Raw("<option value=\"\">");
    ctx.out.Text(NoSelectionText);
    ctx.out.Raw("</option>");
  }
  size_t i = 0;
  for (std::string_view item : Items()) {
    ctx.out.Raw("<option");
    ctx.out.Attr("value", std::to_string(i));
    const auto at = static_cast<int32_t>(i);
    if (at == selected || std::find(alsoSelected.begin(), alsoSelected.end(), at) != alsoSelected.end())
      ctx.out.Raw(" selected");
    ctx.out.Raw(">");
    ctx.out.Text(ItemText(item, ItemsHaveValues));
    ctx.out.Raw("</option>");
    ++i;
  }
  ctx.out.Raw("</select>");
}

int32_t TIWCustomListCombo::PostedItemIndex(const std::string_view* posted) const {
  return posted ? PostedIndex(*posted, Items().size()) : -1;
}

TIWControl::Likeness TIWListbox::RendersLike(const TIWControl& other) const {
  const Likeness like = TIWCustomListCombo::RendersLike(other);
  const auto& o = static_cast<const TIWListbox&>(other);
  return like != kUnlike && MultiSelect == o.MultiSelect && Selection() == o.Selection() ? like : kUnlike;
}

void TIWListbox::RenderSelected(RenderContext& ctx, int32_t selected) const {
  int32_t rows = std::max<int32_t>(2, static_cast<int32_t>(Items().size()));
  // A posted choice held for a shared page is one item: only the box's own selection has more.
  RenderSelect(ctx, rows, MultiSelect, selected,
               selected == ItemIndex() && selected >= 0 ? Selection() : std::vector<int32_t>());
}

std::vector<int32_t> TIWListbox::Selection() const {
  const int32_t first = ItemIndex();
  if (first < 0 || first >= static_cast<int32_t>(Items().size())) return {};
  if (!MultiSelect || selection_.empty() || selection_.front() != first) return {first};
  std::vector<int32_t> all;
  for (int32_t i : selection_)
    if (i < static_cast<int32_t>(Items().size())) all.push_back(i);
  return all;
}

void TIWListbox::ApplyPostedValues(const FormValues& values) {
  if (!MultiSelect) return ApplyPostedChange(values);
  // A browser posts a multi-select box's name once for every chosen item.
  std::vector<int32_t> chosen;
  for (auto it = values.find(Name()); it != values.end() && it->first == Name(); ++it) {
    const int32_t index = PostedIndex(it->second, Items().size());
    if (index >= 0) chosen.push_back(index);
  }
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  SetItemIndex(chosen.empty() ? -1 : chosen.front());
  selection_ = std::move(chosen);
}

TIWControl::PostChange TIWListbox::PostedChange(const std::string_view* posted, std::string& text) const {
  // One posted value cannot tell a multi-select box's choice.
  return MultiSelect ? PostChange::kOther : TIWCustomListCombo::PostedChange(posted, text);
}

void TIWList::Render(RenderContext& ctx) const {
  OpenElement(ctx, *this, Numbered ? "ol" : "ul", "margin:0;overflow:auto;");
  ctx.out.Raw(">");
  for (std::string_view item : Items) {
    ctx.out.Raw("<li>");
    ctx.out.Text(item);
    ctx.out.Raw("</li>");
  }
  ctx.out.Raw(Numbered ? "</ol>" : "</ul>");
}

void TIWRadioGroup::RenderSelected(RenderContext& ctx, int32_t selected) const {
  OpenElement(ctx, *this, "div");
  ctx.out.Raw(">");
  size_t i = 0;
  for (std::string_view item : Items()) {
    std::string id = Name() + "-" + std::to_string(i);
    ctx.out.Raw(Layout == TRadioGroupLayout::glVertical ? "<div>" : "<span>");
    ctx.out.Raw("<input type=\"radio\"");
    ctx.out.Attr("id", id);
    ctx.out.Attr("name", Name());
    ctx.out.Attr("value", std::to_string(i));
    if (static_cast<int32_t>(i) == selected) ctx.out.Raw(" checked");
    if (!Enabled) ctx.out.Raw(" disabled");
    ctx.out.Raw("><label");
    ctx.out.Attr("for", id);
    ctx.out.Raw(">");
    ctx.out.Text(item);
    ctx.out.Raw("</label>");
    ctx.out.Raw(Layout == TRadioGroupLayout::glVertical ? "</div>" : "</span>");
    ++i;
  }
  ctx.out.Raw("</div>");
}

TIWControl::PostChange TIWRadioGroup::PostedChange(const std::string_view* posted, std::string& text) const {
  if (!posted) return PostChange::kNone;
  return ChoiceChange(PostedIndex(*posted, Items().size()), ItemIndex(), text);
}

TIWControl::Likeness TIWRadioGroup::RendersLike(const TIWControl& other) const {
  if (!RendersBaseLike(other)) return kUnlike;
  const auto& o = static_cast<const TIWRadioGroup&>(other);
  return Items() == o.Items() && ItemIndex() == o.ItemIndex() && Layout == o.Layout ? kLike : kUnlike;
}

}  // namespace mardelle
