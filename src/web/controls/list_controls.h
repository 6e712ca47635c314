#pragma once
// Controls that hold a list of items: combo boxes, list boxes, lists and
// radio groups.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_lines.h"
#include "web/control.h"
#include "web/controls/input_props.h"

namespace mardelle {

// The order of sorted items: by text, letter case aside.
bool LessTextNoCase(std::string_view a, std::string_view b);

// Items with a selected index that follows them: a new item list keeps the
// index only where it still names an item, and sorting keeps the selected item.
class TIWItemsControl : public TIWControl {
 public:
  using TIWControl::TIWControl;

  const TextLines& Items() const { return items_; }
  void SetItems(TextLines items);
  // Below 0 for none; a value that names no item selects nothing.
  int32_t ItemIndex() const { return itemIndex_; }
  // Takes an item's index, or a negative one as given (none); an index past
  // the items selects nothing (-1).
  void SetItemIndex(int32_t index);
  // Keeps an index as given, whatever the items; one that names no item
  // selects nothing when rendered.
  void StoreItemIndex(int32_t index) { itemIndex_ = index; }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);

  void Render(RenderContext& ctx) const override { RenderSelected(ctx, ItemIndex()); }
  void ApplyPostedValues(const FormValues& values) override { ApplyPostedChange(values); }
  // Posted: the index chosen, in decimal ("-1": none).
  void TakePosted(std::string text) override;
  bool WritePosted(RenderContext& ctx, std::string_view text) const override;
  bool CanWritePosted() const override { return true; }

 protected:
  // Draws the items with the one at selected chosen.
  virtual void RenderSelected(RenderContext& ctx, int32_t selected) const = 0;

 private:
  void Sort();
  TextLines items_;
  int32_t itemIndex_ = -1;
  bool sorted_ = false;
};

class TIWCustomListCombo : public TIWItemsControl, public TIWInputProps {
 public:
  using TIWItemsControl::TIWItemsControl;
  bool ItemsHaveValues = false;  // each item is text=value
  std::string NoSelectionText = "-- No Selection --";
  bool RequireSelection = true;
  bool UseSize = true;
  bool InTabList() const override { return true; }
  bool IsEditable() const override { return Editable && !ReadOnly; }
  // The posted value is the index of the chosen item; anything else selects nothing.
  PostChange PostedChange(const std::string_view* posted, std::string& text) const override;
  Likeness RendersLike(const TIWControl& other) const override;

 protected:
  // alsoSelected: more chosen items of a multi-select box.
  void RenderSelect(RenderContext& ctx, int32_t rows, bool multiple, int32_t selected,
                    const std::vector<int32_t>& alsoSelected = {}) const;

 private:
  int32_t PostedItemIndex(const std::string_view* posted) const;
};

class TIWComboBox : public TIWCustomListCombo {
 public:
  using TIWCustomListCombo::TIWCustomListCombo;
  std::string ClassName() const override { return "TIWComboBox"; }

 protected:
  void RenderSelected(RenderContext& ctx, int32_t selected) const override { RenderSelect(ctx, 1, false, selected); }
};

class TIWListbox : public TIWCustomListCombo {
 public:
  using TIWCustomListCombo::TIWCustomListCombo;
  std::string ClassName() const override { return "TIWListbox"; }
  bool MultiSelect = false;
  Likeness RendersLike(const TIWControl& other) const override;
  // Every chosen item in the order of the items; ItemIndex is the first.
  // Without MultiSelect, only ItemIndex.
  std::vector<int32_t> Selection() const;
  // A multi-select box takes every index posted under its name.
  void ApplyPostedValues(const FormValues& values) override;
  PostChange PostedChange(const std::string_view* posted, std::string& text) const override;

 protected:
  void RenderSelected(RenderContext& ctx, int32_t selected) const override;

 private:
  // The items chosen with the first one, ItemIndex; they count only while
  // it stays the box's ItemIndex, so setting ItemIndex chooses it alone.
  std::vector<int32_t> selection_;
};

class TIWList : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWList"; }
  TextLines Items;
  bool Numbered = false;
  void Render(RenderContext& ctx) const override;
};

enum class TRadioGroupLayout : uint8_t { glVertical, glHorizontal };

class TIWRadioGroup : public TIWItemsControl {
 public:
  using TIWItemsControl::TIWItemsControl;
  std::string ClassName() const override { return "TIWRadioGroup"; }
  TRadioGroupLayout Layout = TRadioGroupLayout::glVertical;
  bool IsEditable() const override { return true; }
  PostChange PostedChange(const std::string_view* posted, std::string& text) const override;
  Likeness RendersLike(const TIWControl& other) const override;

 protected:
  void RenderSelected(RenderContext& ctx, int32_t selected) const override;
};

}  // namespace mardelle
