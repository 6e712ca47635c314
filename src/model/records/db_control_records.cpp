// Records of the data-aware controls, item by item in record order. A link
// to data is stored as the name of the data set; the reader parks it in the
// object's name field and never links it here.
#include "model/objects/db_control_objects.h"
#include "model/records/record_class.h"

namespace mardelle {

namespace {

constexpr uint8_t kLastAlign = static_cast<uint8_t>(TAlign::alCustom);

template <class C>
std::string DataSourceOf(const C& o) {
  return StoredLinkName(o.DataSource, o.DataSourceName);
}
template <class C>
void ParkDataSource(C& o, const std::string& name) {
  o.DataSourceName = name;
}
template <class C>
std::string ListSourceOf(const C& o) {
  return StoredLinkName(o.ListSource, o.ListSourceName);
}
template <class C>
void ParkListSource(C& o, const std::string& name) {
  o.ListSourceName = name;
}

void RegisterText() {
  LayoutBuilder<WebDBText> b;
  b.String("reserved string", &WebDBText::ReservedString)
      .Enum("Align", &WebDBText::Align, kLastAlign)
      .Int16("Cursor", &WebDBText::Cursor)
      .String("DataField", &WebDBText::DataField)
      .String("DataSource", DataSourceOf<WebDBText>, ParkDataSource<WebDBText>)
      .Font("Font", &WebDBText::Font)
      .Int32("Height", &WebDBText::Height)
      .String("Hint", &WebDBText::Hint)
      .Int32("Left", &WebDBText::Left)
      .Name()
      .Bool("RawText", &WebDBText::RawText)
      .Bool("UseFrame", &WebDBText::UseFrame)
      .Bool("WantReturns", &WebDBText::WantReturns)
      .Bool("ShowHint", &WebDBText::ShowHint)
      .Tag()
      .Int32("Top", &WebDBText::Top)
      .Bool("Visible", &WebDBText::Visible)
      .Int32("Width", &WebDBText::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterLabel() {
  LayoutBuilder<WebDBLabel> b;
  b.String("reserved string", &WebDBLabel::ReservedString)
      .Enum("Align", &WebDBLabel::Align, kLastAlign)
      .Bool("AutoSize", &WebDBLabel::AutoSize)
      .Int16("Cursor", &WebDBLabel::Cursor)
      .String("DataField", &WebDBLabel::DataField)
      .String("DataSource", DataSourceOf<WebDBLabel>, ParkDataSource<WebDBLabel>)
      .Font("Font", &WebDBLabel::Font)
      .Int32("Height", &WebDBLabel::Height)
      .String("Hint", &WebDBLabel::Hint)
      .Int32("Left", &WebDBLabel::Left)
      .Name()
      .Bool("ShowHint", &WebDBLabel::ShowHint)
      .Tag()
      .Int32("Top", &WebDBLabel::Top)
      .Bool("Visible", &WebDBLabel::Visible)
      .Int32("Width", &WebDBLabel::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterImage() {
  LayoutBuilder<WebDBImage> b;
  b.String("reserved string", &WebDBImage::ReservedString)
      .Enum("Align", &WebDBImage::Align, kLastAlign)
      .String("AltText", &WebDBImage::AltText)
      .Bool("AutoSize", &WebDBImage::AutoSize)
      .String("Confirmation", &WebDBImage::Confirmation)
      .Int16("Cursor", &WebDBImage::Cursor)
      .String("DataField", &WebDBImage::DataField)
      .String("DataSource", DataSourceOf<WebDBImage>, ParkDataSource<WebDBImage>)
      .Bool("DoSubmitValidation", &WebDBImage::DoSubmitValidation)
      .Text("ExtraTagParams", &WebDBImage::ExtraTagParams)
      .Int32("Height", &WebDBImage::Height)
      .String("Hint", &WebDBImage::Hint)
      .Int32("Left", &WebDBImage::Left)
      .Name()
      .Bool("ShowHint", &WebDBImage::ShowHint)
      .Bool("UseBorder", &WebDBImage::UseBorder)
      .Bool("UseSize", &WebDBImage::UseSize)
      .Tag()
      .Int32("Top", &WebDBImage::Top)
      .Bool("Visible", &WebDBImage::Visible)
      .Int32("Width", &WebDBImage::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

void RegisterMemo() {
  LayoutBuilder<WebDBMemo> b;
  b.String("reserved string", &WebDBMemo::ReservedString)
      .Enum("Align", &WebDBMemo::Align, kLastAlign)
      .Bool("AutoEditable", &WebDBMemo::AutoEditable)
      .Int16("Cursor", &WebDBMemo::Cursor)
      .String("DataField", &WebDBMemo::DataField)
      .String("DataSource", DataSourceOf<WebDBMemo>, ParkDataSource<WebDBMemo>)
      .Bool("Editable", &WebDBMemo::Editable)
      .Text("ExtraTagParams", &WebDBMemo::ExtraTagParams)
      .Font("Font", &WebDBMemo::Font)
      .Int32("Height", &WebDBMemo::Height)
      .String("Hint", &WebDBMemo::Hint)
      .Int32("Left", &WebDBMemo::Left)
      .Name()
      .Bool("RawText", &WebDBMemo::RawText)
      .Bool("WantReturns", &WebDBMemo::WantReturns)
      .Bool("ReadOnly", &WebDBMemo::ReadOnly)
      .Bool("Required", &WebDBMemo::Required)
      .Bool("ShowHint", &WebDBMemo::ShowHint)
      .TabOrder()
      .Tag()
      .Int32("Top", &WebDBMemo::Top)
      .Bool("Visible", &WebDBMemo::Visible)
      .Int32("Width", &WebDBMemo::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

// The check box's caption is not part of its record.
void RegisterCheckBox() {
  LayoutBuilder<WebDBCheckBox> b;
  b.String("reserved string", &WebDBCheckBox::ReservedString)
      .Enum("Align", &WebDBCheckBox::Align, kLastAlign)
      .Bool("AutoEditable", &WebDBCheckBox::AutoEditable)
      .Int16("Cursor", &WebDBCheckBox::Cursor)
      .String("DataField", &WebDBCheckBox::DataField)
      .String("DataSource", DataSourceOf<WebDBCheckBox>, ParkDataSource<WebDBCheckBox>)
      .Bool("DoSubmitValidation", &WebDBCheckBox::DoSubmitValidation)
      .Bool("Editable", &WebDBCheckBox::Editable)
      .Text("ExtraTagParams", &WebDBCheckBox::ExtraTagParams)
      .Font("Font", &WebDBCheckBox::Font)
      .Int32("Height", &WebDBCheckBox::Height)
      .String("Hint", &WebDBCheckBox::Hint)
      .Int32("Left", &WebDBCheckBox::Left)
      .Name()
      .Bool("ShowHint", &WebDBCheckBox::ShowHint)
      .Enum("Style", &WebDBCheckBox::Style, static_cast<uint8_t>(TCheckBoxStyle::stCool))
      .TabOrder()
      .String("ValueChecked", &WebDBCheckBox::ValueChecked)
      .String("ValueUnchecked", &WebDBCheckBox::ValueUnchecked)
      .Tag()
      .Int32("Top", &WebDBCheckBox::Top)
      .Bool("Visible", &WebDBCheckBox::Visible)
      .Int32("Width", &WebDBCheckBox::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

// The file input's record is the edit's without AutoEditable and PasswordPrompt.
template <class C>
void RegisterEditOrFile() {
  constexpr bool edit = std::is_base_of_v<TIWDBEdit, C>;
  LayoutBuilder<C> b;
  b.String("reserved string", &C::ReservedString).Enum("Align", &C::Align, kLastAlign);
  if constexpr (edit) b.Bool("AutoEditable", &C::AutoEditable);
  b.Int32("BGColor", &C::BGColor)
      .Int16("Cursor", &C::Cursor)
      .String("DataField", &C::DataField)
      .String("DataSource", DataSourceOf<C>, ParkDataSource<C>)
      .Bool("DoSubmitValidation", &C::DoSubmitValidation)
      .Bool("Editable", &C::Editable)
      .Text("ExtraTagParams", &C::ExtraTagParams)
      .Font("Font", &C::Font)
      .String("FriendlyName", [](const C& o) { return o.FriendlyName(); },
              [](C& o, const std::string& v) { o.SetFriendlyName(v); })
      .Int32("Height", &C::Height)
      .String("Hint", &C::Hint)
      .Int32("Left", &C::Left)
      .Int32("MaxLength", &C::MaxLength)
      .Name();
  if constexpr (edit) b.Bool("PasswordPrompt", &C::PasswordPrompt);
  b.Bool("ReadOnly", &C::ReadOnly)
      .Bool("Required", &C::Required)
      .Bool("ShowHint", &C::ShowHint)
      .TabOrder()
      .Tag()
      .Int32("Top", &C::Top)
      .Bool("Visible", &C::Visible)
      .Int32("Width", &C::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

// Combo and list boxes share one layout, and so do the two lookup boxes,
// which take KeyField, ListField and ListSource where the others keep their
// Items and ItemIndex, and have no Sorted.
template <class C>
void RegisterListCombo() {
  constexpr bool lookup = std::is_base_of_v<TIWDBLookupListCombo, C>;
  LayoutBuilder<C> b;
  b.String("reserved string", &C::ReservedString)
      .Enum("Align", &C::Align, kLastAlign)
      .Bool("AutoEditable", &C::AutoEditable)
      .Int16("Cursor", &C::Cursor)
      .String("DataField", &C::DataField)
      .String("DataSource", DataSourceOf<C>, ParkDataSource<C>)
      .Bool("DoSubmitValidation", &C::DoSubmitValidation)
      .Bool("Editable", &C::Editable)
      .Text("ExtraTagParams", &C::ExtraTagParams)
      .Font("Font", &C::Font)
      .Int32("Height", &C::Height)
      .String("Hint", &C::Hint);
  if constexpr (lookup) {
    b.Bool("ItemsHaveValues", &C::ItemsHaveValues)
        .String("KeyField", &C::KeyField)
        .String("ListField", &C::ListField)
        .String("ListSource", ListSourceOf<C>, ParkListSource<C>);
  } else {
    // Items before ItemIndex; the index is kept as stored, whatever the item count.
    b.Text("Items", &C::Items).Int32("ItemIndex", &C::ItemIndex).Bool("ItemsHaveValues", &C::ItemsHaveValues);
  }
  b.Int32("Left", &C::Left)
      .Name()
      .String("NoSelectionText", &C::NoSelectionText)
      .Bool("RequireSelection", &C::RequireSelection)
      .Bool("ShowHint", &C::ShowHint);
  if constexpr (!lookup) b.Bool("Sorted", &C::Sorted);
  b.TabOrder()
      .Bool("UseSize", &C::UseSize)
      .Tag()
      .Int32("Top", &C::Top)
      .Bool("Visible", &C::Visible)
      .Int32("Width", &C::Width)
      .ZIndex();
  RegisterRecordClass(true, b);
}

}  // namespace

void RegisterDbControlRecords() {
  RegisterCheckBox();
  RegisterListCombo<WebDBComboBox>();
  RegisterEditOrFile<WebDBEdit>();
  RegisterImage();
  RegisterLabel();
  RegisterListCombo<WebDBListBox>();
  RegisterListCombo<WebDBLookupListBox>();
  RegisterListCombo<WebDBLookupComboBox>();
  RegisterEditOrFile<WebDBFile>();
  RegisterMemo();
  RegisterText();
}

}  // namespace mardelle
