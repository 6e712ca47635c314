// Records of the text and input objects, item by item in record order.
#include "model/objects/text_input_objects.h"
#include "model/page_handlers.h"
#include "model/records/record_class.h"

namespace mardelle {

namespace {

constexpr uint8_t kLastAlign = static_cast<uint8_t>(TAlign::alCustom);

// Items, ItemIndex and Sorted go through the control's setters, so a read
// selection follows the items read before it.
template <class C>
LayoutBuilder<C>& ItemsItem(LayoutBuilder<C>& b) {
  return b.Lines("Items", [](const C& o) -> const TextLines& { return o.Items(); },
                 [](C& o, TextLines v) { o.SetItems(std::move(v)); });
}
template <class C>
LayoutBuilder<C>& ItemIndexItem(LayoutBuilder<C>& b) {
  return b.Int32("ItemIndex", [](const C& o) { return o.ItemIndex(); }, [](C& o, int32_t v) { o.SetItemIndex(v); });
}

void RegisterLabel() {
  LayoutBuilder<WebLabel> b;
  b.Int32("reserved int32", &WebLabel::ReservedInt1)
      .Int32("reserved int32", &WebLabel::ReservedInt2)
      .String("reserved string", &WebLabel::ReservedString)
      .Enum("Align", &WebLabel::Align, kLastAlign)
      .Bool("AutoSize", &WebLabel::AutoSize)
      .String("Caption", &WebLabel::Caption)
      .Int16("Cursor", &WebLabel::Cursor)
      .Font("Font", &WebLabel::Font)
      .Int32("Height", &WebLabel::Height)
      .String("Hint", &WebLabel::Hint)
      .Int32("Left", &WebLabel::Left)
      .Name()
      .Bool("RawText", &WebLabel::RawText)
      .Bool("ShowHint", &WebLabel::ShowHint)
      .Tag()
      .Int32("Top", &WebLabel::Top)
      .Bool("Visible", &WebLabel::Visible)
      .Int32("Width", &WebLabel::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterText() {
  LayoutBuilder<WebText> b;
  b.String("reserved string", &WebText::ReservedString)
      .Enum("Align", &WebText::Align, kLastAlign)
      .Int16("Cursor", &WebText::Cursor)
      .Font("Font", &WebText::Font)
      .Int32("Height", &WebText::Height)
      .String("Hint", &WebText::Hint)
      .Int32("Left", &WebText::Left)
      .Name()
      .Bool("RawText", &WebText::RawText)
      .Bool("ShowHint", &WebText::ShowHint)
      .Tag()
      .Int32("Top", &WebText::Top)
      .Bool("Visible", &WebText::Visible)
      .Int32("Width", &WebText::Width)
      .ZIndex()
      .Text("Lines", &WebText::Lines)
      .Bool("UseFrame", &WebText::UseFrame)
      .Bool("WantReturns", &WebText::WantReturns);
  RegisterRecordClass(true, b);
}

void RegisterMemo() {
  LayoutBuilder<WebMemo> b;
  b.String("ConvertErrorMsg", &WebMemo::ConvertErrorMsg)
      .String("reserved string", &WebMemo::ReservedString1)
      .String("reserved string", &WebMemo::ReservedString2)
      .Enum("Align", &WebMemo::Align, kLastAlign)
      .Int16("Cursor", &WebMemo::Cursor)
      .Font("Font", &WebMemo::Font)
      .Int32("Height", &WebMemo::Height)
      .String("Hint", &WebMemo::Hint)
      .Int32("Left", &WebMemo::Left)
      .Name()
      .Bool("RawText", &WebMemo::RawText)
      .Bool("ShowHint", &WebMemo::ShowHint)
      .Tag()
      .Int32("Top", &WebMemo::Top)
      .Bool("Visible", &WebMemo::Visible)
      .Int32("Width", &WebMemo::Width)
      .ZIndex()
      .Text("Lines", &WebMemo::Lines)
      .Bool("WantReturns", &WebMemo::WantReturns)
      .Bool("Editable", &WebMemo::Editable)
      .Text("ExtraTagParams", &WebMemo::ExtraTagParams)
      .String("FriendlyName", [](const WebMemo& o) { return o.FriendlyName(); },
              [](WebMemo& o, const std::string& v) { o.SetFriendlyName(v); })
      .Bool("ReadOnly", &WebMemo::ReadOnly)
      .Bool("Required", &WebMemo::Required)
      .TabOrder();
  RegisterRecordClass(true, b);
}

void RegisterEdit() {
  LayoutBuilder<WebEdit> b;
  b.String("ConvertErrorMsg", &WebEdit::ConvertErrorMsg)
      .String("reserved string", &WebEdit::ReservedString1)
      .String("reserved string", &WebEdit::ReservedString2)
      .Enum("Align", &WebEdit::Align, kLastAlign)
      .Int32("BGColor", &WebEdit::BGColor)
      .Int16("Cursor", &WebEdit::Cursor)
      .Bool("DoSubmitValidation", &WebEdit::DoSubmitValidation)
      .Bool("Editable", &WebEdit::Editable)
      .Text("ExtraTagParams", &WebEdit::ExtraTagParams)
      .Font("Font", &WebEdit::Font)
      .String("FriendlyName", [](const WebEdit& o) { return o.FriendlyName(); },
              [](WebEdit& o, const std::string& v) { o.SetFriendlyName(v); })
      .Int32("Height", &WebEdit::Height)
      .String("Hint", &WebEdit::Hint)
      .Int32("Left", &WebEdit::Left)
      .Int32("MaxLength", &WebEdit::MaxLength)
      .Name()
      .Bool("PasswordPrompt", &WebEdit::PasswordPrompt)
      .Bool("ReadOnly", &WebEdit::ReadOnly)
      .Bool("Required", &WebEdit::Required)
      .Bool("ShowHint", &WebEdit::ShowHint)
      .TabOrder()
      .String("Text", &WebEdit::Text)
      .Tag()
      .Int32("Top", &WebEdit::Top)
      .Bool("Visible", &WebEdit::Visible)
      .Int32("Width", &WebEdit::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

// Combo and list boxes share one layout; the list box adds MultiSelect.
template <class C>
void RegisterListCombo(bool multiSelect) {
  LayoutBuilder<C> b;
  b.String("ConvertErrorMsg", &C::ConvertErrorMsg)
      .String("FriendlyName", &C::OwnFriendlyName)
      .String("reserved string", &C::ReservedString1)
      .String("reserved string", &C::ReservedString2)
      .Enum("Align", &C::Align, kLastAlign)
      .Int16("Cursor", &C::Cursor)
      .Bool("DoSubmitValidation", &C::DoSubmitValidation)
      .Bool("Editable", &C::Editable)
      .Text("ExtraTagParams", &C::ExtraTagParams)
      .Font("Font", &C::Font)
      .Int32("Height", &C::Height)
      .String("Hint", &C::Hint);
  ItemsItem(b);
  ItemIndexItem(b);
  b.Bool("ItemsHaveValues", &C::ItemsHaveValues).Int32("Left", &C::Left);
  if constexpr (requires(C c) { c.MultiSelect; })
    if (multiSelect) b.Bool("MultiSelect", &C::MultiSelect);
  b.Name()
      .String("NoSelectionText", &C::NoSelectionText)
      .Bool("RequireSelection", &C::RequireSelection)
      .Bool("ShowHint", &C::ShowHint)
      .Bool("Sorted", [](const C& o) { return o.Sorted(); }, [](C& o, bool v) { o.SetSorted(v); })
      .TabOrder()
      .Bool("UseSize", &C::UseSize)
      .Tag()
      .Int32("Top", &C::Top)
      .Bool("Visible", &C::Visible)
      .Int32("Width", &C::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterButton() {
  LayoutBuilder<WebButton> b;
  b.String("LoginFailMsg", &WebButton::LoginFailMsg)
      .String("LoginIdField", &WebButton::LoginIdField)
      .String("LinkPage", &WebButton::LinkPage)
      .String("LoginPermissionField", &WebButton::LoginPermissionField)
      .String("LoginQuery", &WebButton::LoginQuery)
      .String("LinkComponent", &WebButton::LinkComponent)
      .Group("Command", [](PageWriter& w, const WebButton& o) { w.WriteByte(static_cast<uint8_t>(o.Command)); },
             [](PageReader& r, WebButton& o) { o.Command = static_cast<ButtonCommand>(r.ReadByte()); })  // stored as read
      .String("reserved string", &WebButton::ReservedString)
      .Enum("Align", &WebButton::Align, kLastAlign)
      .Enum("ButtonType", &WebButton::ButtonType, static_cast<uint8_t>(TButtonType::btReset))
      .String("Caption", &WebButton::Caption)
      .Int32("Color", &WebButton::Color)
      .String("Confirmation", &WebButton::Confirmation)
      .Int16("Cursor", &WebButton::Cursor)
      .Bool("DoSubmitValidation", &WebButton::DoSubmitValidation)
      .Bool("Enabled", &WebButton::Enabled)
      .Text("ExtraTagParams", &WebButton::ExtraTagParams)
      .Font("Font", &WebButton::Font)
      .Int32("Height", &WebButton::Height)
      .String("Hint", &WebButton::Hint)
      .String("HotKey", &WebButton::HotKey)
      .Int32("Left", &WebButton::Left)
      .Name()
      .Bool("ShowHint", &WebButton::ShowHint)
      .TabOrder()
      .Tag()
      .Int32("Top", &WebButton::Top)
      .Bool("Visible", &WebButton::Visible)
      .Int32("Width", &WebButton::Width)
      .ZIndex()
      .AfterRead([](WebButton& o) { o.OnClick = BindPageHandler(PageHandler::ButtonClick); });
  RegisterRecordClass(true, b);
}

void RegisterCheckBox() {
  LayoutBuilder<WebCheckBox> b;
  b.String("reserved string", &WebCheckBox::ReservedString)
      .Enum("Align", &WebCheckBox::Align, kLastAlign)
      .String("Caption", &WebCheckBox::Caption)
      .Bool("Checked", &WebCheckBox::Checked)
      .Int16("Cursor", &WebCheckBox::Cursor)
      .Bool("DoSubmitValidation", &WebCheckBox::DoSubmitValidation)
      .Bool("Editable", &WebCheckBox::Editable)
      .Text("ExtraTagParams", &WebCheckBox::ExtraTagParams)
      .Font("Font", &WebCheckBox::Font)
      .Int32("Height", &WebCheckBox::Height)
      .String("Hint", &WebCheckBox::Hint)
      .Int32("Left", &WebCheckBox::Left)
      .Name()
      .Bool("ShowHint", &WebCheckBox::ShowHint)
      .Enum("Style", &WebCheckBox::Style, static_cast<uint8_t>(TCheckBoxStyle::stCool))
      .TabOrder()
      .Tag()
      .Int32("Top", &WebCheckBox::Top)
      .Bool("Visible", &WebCheckBox::Visible)
      .Int32("Width", &WebCheckBox::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterFile() {
  LayoutBuilder<WebFile> b;
  b.String("FilePath", &WebFile::FilePath)
      .String("reserved string", &WebFile::ReservedString1)
      .String("reserved string", &WebFile::ReservedString2)
      .String("reserved string", &WebFile::ReservedString3)
      .Enum("Align", &WebFile::Align, kLastAlign)
      .Int32("BGColor", &WebFile::BGColor)
      .Int16("Cursor", &WebFile::Cursor)
      .Bool("DoSubmitValidation", &WebFile::DoSubmitValidation)
      .Bool("Editable", &WebFile::Editable)
      .Text("ExtraTagParams", &WebFile::ExtraTagParams)
      .Font("Font", &WebFile::Font)
      .String("FriendlyName", [](const WebFile& o) { return o.FriendlyName(); },
              [](WebFile& o, const std::string& v) { o.SetFriendlyName(v); })
      .Int32("Height", &WebFile::Height)
      .String("Hint", &WebFile::Hint)
      .Int32("Left", &WebFile::Left)
      .Int32("MaxLength", &WebFile::MaxLength)
      .Name()
      .Bool("ReadOnly", &WebFile::ReadOnly)
      .Bool("Required", &WebFile::Required)
      .Bool("ShowHint", &WebFile::ShowHint)
      .TabOrder()
      .Tag()
      .Int32("Top", &WebFile::Top)
      .Bool("Visible", &WebFile::Visible)
      .Int32("Width", &WebFile::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterList() {
  LayoutBuilder<WebList> b;
  b.String("reserved string", &WebList::ReservedString)
      .Enum("Align", &WebList::Align, kLastAlign)
      .Int16("Cursor", &WebList::Cursor)
      .Font("Font", &WebList::Font)
      .Int32("Height", &WebList::Height)
      .String("Hint", &WebList::Hint)
      .Text("Items", &WebList::Items)
      .Int32("Left", &WebList::Left)
      .Name()
      .Bool("Numbered", &WebList::Numbered)
      .Bool("ShowHint", &WebList::ShowHint)
      .Tag()
      .Int32("Top", &WebList::Top)
      .Bool("Visible", &WebList::Visible)
      .Int32("Width", &WebList::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterRadioGroup() {
  LayoutBuilder<WebRadioGroup> b;
  b.String("reserved string", &WebRadioGroup::ReservedString1)
      .String("reserved string", &WebRadioGroup::ReservedString2)
      .String("reserved string", &WebRadioGroup::ReservedString3)
      .Enum("Align", &WebRadioGroup::Align, kLastAlign)
      .Int16("Cursor", &WebRadioGroup::Cursor)
      .Font("Font", &WebRadioGroup::Font)
      .Int32("Height", &WebRadioGroup::Height)
      .String("Hint", &WebRadioGroup::Hint);
  ItemsItem(b);
  // A radio group keeps its index as stored, whatever the number of items.
  b.Int32("ItemIndex", [](const WebRadioGroup& o) { return o.ItemIndex(); },
          [](WebRadioGroup& o, int32_t v) { o.StoreItemIndex(v); });
  b.Enum("Layout", &WebRadioGroup::Layout, static_cast<uint8_t>(TRadioGroupLayout::glHorizontal))
      .Int32("Left", &WebRadioGroup::Left)
      .Name()
      .Bool("ShowHint", &WebRadioGroup::ShowHint)
      .Tag()
      .Int32("Top", &WebRadioGroup::Top)
      .Bool("Visible", &WebRadioGroup::Visible)
      .Int32("Width", &WebRadioGroup::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

}  // namespace

void RegisterTextInputRecords() {
  RegisterLabel();
  RegisterText();
  RegisterMemo();
  RegisterEdit();
  RegisterListCombo<WebComboBox>(false);
  RegisterButton();
  RegisterCheckBox();
  RegisterFile();
  RegisterList();
  RegisterListCombo<WebListBox>(true);
  RegisterRadioGroup();
}

}  // namespace mardelle
