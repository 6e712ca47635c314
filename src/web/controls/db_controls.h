#pragma once
// Data-aware controls that show or edit one field of a data set, or pick a
// value for it from a list.
#include <cstdint>
#include <string>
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
  bool RawText = false;
  bool UseFrame = true;
  bool WantReturns = true;
};

class TIWDBLabel : public TIWControl, public TIWDataLinkProps {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWDBLabel"; }
  bool AutoSize = true;
};

class TIWDBImage : public TIWControl, public TIWDataLinkProps {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWDBImage"; }
  std::string AltText;
  bool AutoSize = true;
  std::string Confirmation;
  bool DoSubmitValidation = true;
  std::vector<std::string> ExtraTagParams;
  bool UseBorder = false;
  bool UseSize = true;
};

// Edit state of a data-aware entry control follows its data set when AutoEditable.
class TIWDBEntryControl : public TIWControl, public TIWInputProps, public TIWDataLinkProps {
 public:
  using TIWControl::TIWControl;
  bool InTabList() const override { return true; }
  bool AutoEditable = true;
};

class TIWDBMemo : public TIWDBEntryControl {
 public:
  using TIWDBEntryControl::TIWDBEntryControl;
  std::string ClassName() const override { return "TIWDBMemo"; }
  bool RawText = false;
  bool WantReturns = true;
};

class TIWDBCheckBox : public TIWDBEntryControl {
 public:
  using TIWDBEntryControl::TIWDBEntryControl;
  std::string ClassName() const override { return "TIWDBCheckBox"; }
  std::string Caption;  // not kept with a page
  TCheckBoxStyle Style = TCheckBoxStyle::stNormal;
  std::string ValueChecked = "true";
  std::string ValueUnchecked = "false";
};

class TIWDBEdit : public TIWDBEntryControl {
 public:
  using TIWDBEntryControl::TIWDBEntryControl;
  std::string ClassName() const override { return "TIWDBEdit"; }
  int32_t BGColor = clNone;
  int32_t MaxLength = 0;
  bool PasswordPrompt = false;
};

class TIWDBFile : public TIWDBEntryControl {
 public:
  using TIWDBEntryControl::TIWDBEntryControl;
  std::string ClassName() const override { return "TIWDBFile"; }
  int32_t BGColor = clNone;
  int32_t MaxLength = 0;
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
};

class TIWDBListComboItems : public TIWDBCustomListCombo {
 public:
  using TIWDBCustomListCombo::TIWDBCustomListCombo;
  std::vector<std::string> Items;
  int32_t ItemIndex = -1;
};

class TIWDBComboBox : public TIWDBListComboItems {
 public:
  using TIWDBListComboItems::TIWDBListComboItems;
  std::string ClassName() const override { return "TIWDBComboBox"; }
};

class TIWDBListbox : public TIWDBListComboItems {
 public:
  using TIWDBListComboItems::TIWDBListComboItems;
  std::string ClassName() const override { return "TIWDBListbox"; }
};

// The choices come from the list source: KeyField is stored, ListField shown.
class TIWDBLookupListCombo : public TIWDBCustomListCombo {
 public:
  using TIWDBCustomListCombo::TIWDBCustomListCombo;
  std::string KeyField;
  std::string ListField;
  DataLink ListSource;
};

class TIWDBLookupComboBox : public TIWDBLookupListCombo {
 public:
  using TIWDBLookupListCombo::TIWDBLookupListCombo;
  std::string ClassName() const override { return "TIWDBLookupComboBox"; }
};

class TIWDBLookupListBox : public TIWDBLookupListCombo {
 public:
  using TIWDBLookupListCombo::TIWDBLookupListCombo;
  std::string ClassName() const override { return "TIWDBLookupListBox"; }
};

}  // namespace mardelle
