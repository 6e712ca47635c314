#pragma once
// Data-aware controls that show or edit one field of a data set, or pick a
// value for it from a list. They show the current record; what the browser
// posts reaches the field only while the data set edits or inserts a record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web/color.h"
#include "web/control.h"
#include "web/controls/data_link.h"
#include "web/controls/input_props.h"
#include "web/controls/text_controls.h"

namespace mardelle {

class TIWDBText : public TIWControl, public TIWDataLinkProps {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWDBText"; }
  bool RawText = false;  // a database value is text, never markup: kept, not applied
  bool UseFrame = true;
  bool WantReturns = true;
  void Render(RenderContext& ctx) const override;
};

class TIWDBLabel : public TIWControl, public TIWDataLinkProps {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWDBLabel"; }
  bool AutoSize = true;
  void Render(RenderContext& ctx) const override;
};

class TIWDBImage : public TIWControl, public TIWDataLinkProps {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWDBImage"; }
  std::string AltText;
  bool AutoSize = true;
  std::string Confirmation;
  bool DoSubmitValidation = true;
  TextLines ExtraTagParams;
  bool UseBorder = false;
  bool UseSize = true;
  void Render(RenderContext& ctx) const override;
  // The field's picture as the browser can show it: PNG, JPEG and GIF as
  // they are, a bitmap converted to JPEG.
  bool ServeResource(WebResponse& response) const override;
};

// Edit state of a data-aware entry control follows its data set when AutoEditable.
class TIWDBEntryControl : public TIWControl, public TIWInputProps, public TIWDataLinkProps {
 public:
  using TIWControl::TIWControl;
  bool InTabList() const override { return true; }
  bool AutoEditable = true;
  bool IsEditable() const override { return Editable && !ReadOnly && LinkEditing(); }

 protected:
  // Shown read-only when the user cannot change it now.
  bool ShownReadOnly() const { return ReadOnly || !Editable || (AutoEditable && !LinkEditing()); }
  // name, disabled, readonly, required and the author's attributes.
  void EntryAttributes(RenderContext& ctx, bool readonlyAttr = true) const;
  // The field's text for drawing, noted as drawn: a text the field refused
  // in the post just handled takes its place while the record is edited.
  std::string TextToShow() const;
  // What the control last drew, weighed against its post: another control
  // on the same field may have changed the field in this post already.
  // The field's text when not drawn yet; none after a refused text, which
  // counts as changed so that it is tried again.
  std::optional<std::string> DrawnText() const;
  // Writes a posted text to the field when it differs from what it holds;
  // a text the field refuses is kept to be shown again, and the error goes on.
  void WriteBack(const std::string& text);

 private:
  enum class Drawn : uint8_t { kNot, kText, kRefused };
  mutable Drawn drawn_ = Drawn::kNot;
  mutable std::string shown_;
  mutable std::optional<std::string> refused_;
};

class TIWDBMemo : public TIWDBEntryControl {
 public:
  using TIWDBEntryControl::TIWDBEntryControl;
  std::string ClassName() const override { return "TIWDBMemo"; }
  bool RawText = false;
  bool WantReturns = true;
  void Render(RenderContext& ctx) const override;
  void ApplyPostedValues(const FormValues& values) override;
};

class TIWDBCheckBox : public TIWDBEntryControl {
 public:
  using TIWDBEntryControl::TIWDBEntryControl;
  std::string ClassName() const override { return "TIWDBCheckBox"; }
  std::string Caption;  // not kept with a page
  TCheckBoxStyle Style = TCheckBoxStyle::stNormal;
  std::string ValueChecked = "true";
  std::string ValueUnchecked = "false";
  bool Checked() const;
  void Render(RenderContext& ctx) const override;
  // A box that posts nothing was unchecked.
  void ApplyPostedValues(const FormValues& values) override;
};

class TIWDBEdit : public TIWDBEntryControl {
 public:
  using TIWDBEntryControl::TIWDBEntryControl;
  std::string ClassName() const override { return "TIWDBEdit"; }
  int32_t BGColor = clNone;
  int32_t MaxLength = 0;
  bool PasswordPrompt = false;
  void Render(RenderContext& ctx) const override;
  void ApplyPostedValues(const FormValues& values) override;
};

class TIWDBFile : public TIWDBEntryControl {
 public:
  using TIWDBEntryControl::TIWDBEntryControl;
  std::string ClassName() const override { return "TIWDBFile"; }
  int32_t BGColor = clNone;
  int32_t MaxLength = 0;
  void Render(RenderContext& ctx) const override;
  // The uploaded file of this control becomes the field's content.
  void ApplyUploadedFiles(const std::vector<UploadedFile>& files) override;
};

// The choices of a data-aware box as (value stored in the field, text
// shown): views into the box's items, or into the rows read for it.
struct ListChoices {
  std::vector<std::pair<std::string_view, std::string_view>> shown;
  std::vector<std::vector<std::string>> rows;  // what a lookup box's views point into
};

// Combo and list boxes bound to a field. The field's value decides the
// selection when data is shown, so ItemIndex is kept as assigned.
class TIWDBCustomListCombo : public TIWDBEntryControl {
 public:
  using TIWDBEntryControl::TIWDBEntryControl;
  bool ItemsHaveValues = false;  // each item is text=value
  std::string NoSelectionText = "-- No Selection --";
  bool RequireSelection = true;
  bool UseSize = true;
  void ApplyPostedValues(const FormValues& values) override;

 protected:
  // Fills choices, which must outlive neither this box nor its items.
  virtual void Choices(ListChoices& choices) const = 0;
  // A select with the choice that equals the field's value selected.
  void RenderSelect(RenderContext& ctx, bool listBox) const;
};

class TIWDBListComboItems : public TIWDBCustomListCombo {
 public:
  using TIWDBCustomListCombo::TIWDBCustomListCombo;
  TextLines Items;
  int32_t ItemIndex = -1;
  bool Sorted = false;  // shown in the order of their texts; Items stay as stored
  // The shown place of the item that ItemIndex names; -1 for none.
  int ChoiceOfItemIndex() const;

 protected:
  void Choices(ListChoices& choices) const override;

 private:
  // The indices of Items in the order they are shown.
  std::vector<size_t> ShownOrder() const;
};

class TIWDBComboBox : public TIWDBListComboItems {
 public:
  using TIWDBListComboItems::TIWDBListComboItems;
  std::string ClassName() const override { return "TIWDBComboBox"; }
  void Render(RenderContext& ctx) const override { RenderSelect(ctx, false); }
};

class TIWDBListbox : public TIWDBListComboItems {
 public:
  using TIWDBListComboItems::TIWDBListComboItems;
  std::string ClassName() const override { return "TIWDBListbox"; }
  void Render(RenderContext& ctx) const override { RenderSelect(ctx, true); }
};

// The choices come from the list source: KeyField is stored, ListField shown.
class TIWDBLookupListCombo : public TIWDBCustomListCombo {
 public:
  using TIWDBCustomListCombo::TIWDBCustomListCombo;
  std::string KeyField;
  std::string ListField;
  DataLink ListSource;

 protected:
  void Choices(ListChoices& choices) const override;
};

class TIWDBLookupComboBox : public TIWDBLookupListCombo {
 public:
  using TIWDBLookupListCombo::TIWDBLookupListCombo;
  std::string ClassName() const override { return "TIWDBLookupComboBox"; }
  void Render(RenderContext& ctx) const override { RenderSelect(ctx, false); }
};

class TIWDBLookupListBox : public TIWDBLookupListCombo {
 public:
  using TIWDBLookupListCombo::TIWDBLookupListCombo;
  std::string ClassName() const override { return "TIWDBLookupListBox"; }
  void Render(RenderContext& ctx) const override { RenderSelect(ctx, true); }
};

}  // namespace mardelle
