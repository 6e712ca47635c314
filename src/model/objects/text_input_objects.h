#pragma once
// The page's text and input objects: framework controls with a few fields of
// their own. Reserved fields are kept as read and written back unchanged.
#include <cstdint>
#include <string>

#include "model/page_handlers.h"
#include "web/controls/list_controls.h"
#include "web/controls/text_controls.h"

namespace mardelle {

class WebLabel : public TIWLabel {
 public:
  using TIWLabel::TIWLabel;
  std::string ClassName() const override { return "WebLabel"; }
  int32_t ReservedInt1 = 0, ReservedInt2 = 0;
  std::string ReservedString;
};

class WebText : public TIWText {
 public:
  using TIWText::TIWText;
  std::string ClassName() const override { return "WebText"; }
  std::string ReservedString;
};

class WebMemo : public TIWMemo {
 public:
  using TIWMemo::TIWMemo;
  std::string ClassName() const override { return "WebMemo"; }
  int32_t SavedTabOrder = 0;
  std::string ConvertErrorMsg;
  std::string ReservedString1, ReservedString2;
};

class WebEdit : public TIWEdit {
 public:
  using TIWEdit::TIWEdit;
  std::string ClassName() const override { return "WebEdit"; }
  int32_t SavedTabOrder = 0;
  std::string ConvertErrorMsg;
  std::string ReservedString1, ReservedString2;
};

class WebComboBox : public TIWComboBox {
 public:
  using TIWComboBox::TIWComboBox;
  std::string ClassName() const override { return "WebComboBox"; }
  int32_t SavedTabOrder = 0;
  std::string ConvertErrorMsg;
  std::string OwnFriendlyName;  // the name the runtime's messages use
  std::string ReservedString1, ReservedString2;
};

// Commands a button runs, stored as one byte. A byte no command has is kept
// as read; the runtime gives the commands their meaning.
enum class ButtonCommand : uint8_t {
  cmdNone, cmdExecSQL, cmdOpenDataSet, cmdCloseDataSet, cmdDataSetFirst, cmdDataSetPrior, cmdDataSetNext,
  cmdDataSetLast, cmdDataSetInsert, cmdDataSetDelete, cmdDataSetEdit, cmdDataSetPost, cmdDataSetCancel,
  cmdDataSetRefresh, cmdDBGridNextPage, cmdDBGridPriorPage, cmdUploadFile, cmdLinkPage, cmdLogin
};

class WebButton : public TIWButton {
 public:
  using TIWButton::TIWButton;
  std::string ClassName() const override { return "WebButton"; }
  int32_t SavedTabOrder = 0;
  ButtonCommand Command = ButtonCommand::cmdNone;
  std::string LinkComponent;
  std::string LoginQuery;
  std::string LoginIdField;
  std::string LoginPermissionField;
  std::string LoginFailMsg;
  std::string LinkPage;
  std::string ReservedString;
  // A click of a button without a command only posts the page.
  bool EventChangesNothing() const override {
    return Command == ButtonCommand::cmdNone && IsBoundPageHandler(OnClick, PageHandler::ButtonClick);
  }
  bool EventDiscardsInput(const std::string&) const override { return Command == ButtonCommand::cmdDataSetCancel; }
};

class WebCheckBox : public TIWCheckBox {
 public:
  using TIWCheckBox::TIWCheckBox;
  std::string ClassName() const override { return "WebCheckBox"; }
  int32_t SavedTabOrder = 0;
  std::string ReservedString;
};

class WebFile : public TIWFile {
 public:
  using TIWFile::TIWFile;
  std::string ClassName() const override { return "WebFile"; }
  int32_t SavedTabOrder = 0;
  std::string ReservedString1, ReservedString2;
  std::string FilePath;  // the upload folder, or the name of a control whose value gives it
  std::string ReservedString3;
};

class WebList : public TIWList {
 public:
  using TIWList::TIWList;
  std::string ClassName() const override { return "WebList"; }
  std::string ReservedString;
};

class WebListBox : public TIWListbox {
 public:
  using TIWListbox::TIWListbox;
  std::string ClassName() const override { return "WebListBox"; }
  int32_t SavedTabOrder = 0;
  std::string ConvertErrorMsg;
  std::string OwnFriendlyName;
  std::string ReservedString1, ReservedString2;
};

class WebRadioGroup : public TIWRadioGroup {
 public:
  using TIWRadioGroup::TIWRadioGroup;
  std::string ClassName() const override { return "WebRadioGroup"; }
  std::string ReservedString1, ReservedString2, ReservedString3;
};

}  // namespace mardelle
