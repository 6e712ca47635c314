#pragma once
// The page file format's record tables, typed from the format alone and kept
// apart from the class descriptors, so that a descriptor which drifts from the
// format shows up. Each record lists its items in order with their encoding;
// a byte item carries the largest value it may hold (1 for a Boolean, the
// last ordinal of an enumeration, every bit of a set).
#include <cstdint>
#include <string>
#include <vector>

namespace mardelle::test {

enum class Wire : uint8_t {
  I32, I16, Byte, U16, Str, Text, Font, FileRef,
  // Sub-records: a menu style, a count and that many menu items, a scroll bar
  // group, a count and that many grid columns, query parameters, fields.
  MenuStyle, MenuItems, ScrollBar, Columns, Params, Fields
};

struct FormatItem {
  std::string name;
  Wire wire;
  uint8_t maxByte = 0;
};

struct FormatRecord {
  int32_t code;
  std::string className;
  std::vector<FormatItem> items;
};

using W = Wire;

// The page header, from Permission to Width.
inline const std::vector<FormatItem>& PageHeader() {
  static const std::vector<FormatItem> items = {
      {"Permission", W::I32}, {"PermissionMsg", W::Str}, {"ReservedText", W::Str},
      {"Background Filename", W::Str}, {"Background Fixed", W::Byte, 1}, {"Background URL", W::Str},
      {"BackgroundColor", W::I32}, {"Cursor", W::I16}, {"ExtraHeader", W::Text}, {"ActionURL", W::Str},
      {"HandleTabs", W::Byte, 1}, {"Height", W::I32}, {"HiddenFields", W::Text}, {"Hint", W::Str},
      {"JavaScript", W::Text}, {"Left", W::I32}, {"LinkColor", W::I32}, {"Name", W::Str}, {"ShowHint", W::Byte, 1},
      {"StyleSheet Filename", W::Str}, {"StyleSheet URL", W::Str}, {"SupportedBrowsers", W::Byte, 15},
      {"Tag", W::I32}, {"TextColor", W::I32}, {"Title", W::Str}, {"Top", W::I32}, {"Visible", W::Byte, 1},
      {"VLinkColor", W::I32}, {"Width", W::I32}};
  return items;
}

// The records of the 39 classes, by type code.
inline const std::vector<FormatRecord>& FormatRecords() {
  static const std::vector<FormatRecord> records = {
      {1, "WebLabel",
       {
           {"reserved int32", W::I32}, {"reserved int32", W::I32}, {"reserved string", W::Str},
           {"Align", W::Byte, 6}, {"AutoSize", W::Byte, 1}, {"Caption", W::Str}, {"Cursor", W::I16},
           {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32}, {"Name", W::Str},
           {"RawText", W::Byte, 1}, {"ShowHint", W::Byte, 1}, {"Tag", W::I32}, {"Top", W::I32},
           {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {2, "WebText",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Cursor", W::I16}, {"Font", W::Font},
           {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32}, {"Name", W::Str}, {"RawText", W::Byte, 1},
           {"ShowHint", W::Byte, 1}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32},
           {"ZIndex", W::I32}, {"Lines", W::Text}, {"UseFrame", W::Byte, 1}, {"WantReturns", W::Byte, 1}}},
      {3, "WebMemo",
       {
           {"ConvertErrorMsg", W::Str}, {"reserved string", W::Str}, {"reserved string", W::Str},
           {"Align", W::Byte, 6}, {"Cursor", W::I16}, {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str},
           {"Left", W::I32}, {"Name", W::Str}, {"RawText", W::Byte, 1}, {"ShowHint", W::Byte, 1}, {"Tag", W::I32},
           {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}, {"Lines", W::Text},
           {"WantReturns", W::Byte, 1}, {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text},
           {"FriendlyName", W::Str}, {"ReadOnly", W::Byte, 1}, {"Required", W::Byte, 1}, {"TabOrder", W::I32}}},
      {4, "WebEdit",
       {
           {"ConvertErrorMsg", W::Str}, {"reserved string", W::Str}, {"reserved string", W::Str},
           {"Align", W::Byte, 6}, {"BGColor", W::I32}, {"Cursor", W::I16}, {"DoSubmitValidation", W::Byte, 1},
           {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text}, {"Font", W::Font}, {"FriendlyName", W::Str},
           {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32}, {"MaxLength", W::I32}, {"Name", W::Str},
           {"PasswordPrompt", W::Byte, 1}, {"ReadOnly", W::Byte, 1}, {"Required", W::Byte, 1},
           {"ShowHint", W::Byte, 1}, {"TabOrder", W::I32}, {"Text", W::Str}, {"Tag", W::I32}, {"Top", W::I32},
           {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {5, "WebComboBox",
       {
           {"ConvertErrorMsg", W::Str}, {"FriendlyName", W::Str}, {"reserved string", W::Str},
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Cursor", W::I16},
           {"DoSubmitValidation", W::Byte, 1}, {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text},
           {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str}, {"Items", W::Text}, {"ItemIndex", W::I32},
           {"ItemsHaveValues", W::Byte, 1}, {"Left", W::I32}, {"Name", W::Str}, {"NoSelectionText", W::Str},
           {"RequireSelection", W::Byte, 1}, {"ShowHint", W::Byte, 1}, {"Sorted", W::Byte, 1}, {"TabOrder", W::I32},
           {"UseSize", W::Byte, 1}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32},
           {"ZIndex", W::I32}}},
      {6, "WebButton",
       {
           {"LoginFailMsg", W::Str}, {"LoginIdField", W::Str}, {"LinkPage", W::Str},
           {"LoginPermissionField", W::Str}, {"LoginQuery", W::Str}, {"LinkComponent", W::Str},
           {"Command", W::Byte, 18}, {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"ButtonType", W::Byte, 2},
           {"Caption", W::Str}, {"Color", W::I32}, {"Confirmation", W::Str}, {"Cursor", W::I16},
           {"DoSubmitValidation", W::Byte, 1}, {"Enabled", W::Byte, 1}, {"ExtraTagParams", W::Text},
           {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str}, {"HotKey", W::Str}, {"Left", W::I32},
           {"Name", W::Str}, {"ShowHint", W::Byte, 1}, {"TabOrder", W::I32}, {"Tag", W::I32}, {"Top", W::I32},
           {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {7, "WebHRule",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Cursor", W::I16}, {"Height", W::I32},
           {"Hint", W::Str}, {"Left", W::I32}, {"Name", W::Str}, {"ShowHint", W::Byte, 1}, {"Tag", W::I32},
           {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {8, "WebImageFile",
       {
           {"LinkPage", W::Str}, {"reserved string", W::Str}, {"reserved string", W::Str}, {"Align", W::Byte, 6},
           {"AltText", W::Str}, {"AutoSize", W::Byte, 1}, {"Confirmation", W::Str}, {"Cursor", W::I16},
           {"DoSubmitValidation", W::Byte, 1}, {"ExtraTagParams", W::Text}, {"Height", W::I32}, {"Hint", W::Str},
           {"ImageFile", W::FileRef}, {"Left", W::I32}, {"Name", W::Str}, {"ShowHint", W::Byte, 1}, {"Tag", W::I32},
           {"Top", W::I32}, {"UseBorder", W::Byte, 1}, {"UseSize", W::Byte, 1}, {"Visible", W::Byte, 1},
           {"Width", W::I32}, {"ZIndex", W::I32}}},
      {9, "WebFlash",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 4}, {"AutoPlay", W::Byte, 1}, {"BGColor", W::I32},
           {"Cursor", W::I16}, {"EnableMenu", W::Byte, 1}, {"FlashFile", W::FileRef}, {"Height", W::I32},
           {"Hint", W::Str}, {"Left", W::I32}, {"Loop", W::Byte, 1}, {"Name", W::Str}, {"Quality", W::Byte, 5},
           {"SAlign", W::Byte, 8}, {"Scale", W::Byte, 3}, {"ShowHint", W::Byte, 1}, {"SWLiveConnect", W::Byte, 1},
           {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {10, "WebRectangle",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Alignment", W::Byte, 2}, {"Color", W::I32},
           {"Cursor", W::I16}, {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32},
           {"Name", W::Str}, {"ShowHint", W::Byte, 1}, {"Text", W::Str}, {"VAlign", W::Byte, 3}, {"Tag", W::I32},
           {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {11, "WebLink",
       {
           {"reserved string", W::Str}, {"LinkPage", W::Str}, {"Align", W::Byte, 6}, {"Caption", W::Str},
           {"Color", W::I32}, {"Cursor", W::I16}, {"DoSubmitValidation", W::Byte, 1}, {"Enabled", W::Byte, 1},
           {"ExtraTagParams", W::Text}, {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32},
           {"Name", W::Str}, {"ShowHint", W::Byte, 1}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1},
           {"Width", W::I32}, {"ZIndex", W::I32}}},
      {12, "WebURL",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Caption", W::Str}, {"Color", W::I32},
           {"Cursor", W::I16}, {"Enabled", W::Byte, 1}, {"ExtraTagParams", W::Text}, {"Font", W::Font},
           {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32}, {"Name", W::Str}, {"ShowHint", W::Byte, 1},
           {"TargetOptions Height", W::I32}, {"TargetOptions Left", W::I32}, {"TargetOptions Resizable", W::Byte, 1},
           {"TargetOptions Scrollbars", W::Byte, 1}, {"TargetOptions Toolbar", W::Byte, 1},
           {"TargetOptions Top", W::I32}, {"TargetOptions Width", W::I32}, {"TargetOptions WindowName", W::Str},
           {"TerminateApp", W::Byte, 1}, {"URL", W::Str}, {"UseTarget", W::Byte, 1}, {"Tag", W::I32},
           {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {13, "WebApplet",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Alignment", W::Byte, 4}, {"AltText", W::Str},
           {"AppletName", W::Str}, {"Archive", W::Str}, {"ClassFile", W::Str}, {"CodeBase", W::Str},
           {"Cursor", W::I16}, {"Height", W::I32}, {"Hint", W::Str}, {"HorizSpace", W::I32}, {"Left", W::I32},
           {"Name", W::Str}, {"Params", W::Text}, {"VertSpace", W::I32}, {"ShowHint", W::Byte, 1}, {"Tag", W::I32},
           {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {14, "WebCheckBox",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Caption", W::Str}, {"Checked", W::Byte, 1},
           {"Cursor", W::I16}, {"DoSubmitValidation", W::Byte, 1}, {"Editable", W::Byte, 1},
           {"ExtraTagParams", W::Text}, {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32},
           {"Name", W::Str}, {"ShowHint", W::Byte, 1}, {"Style", W::Byte, 1}, {"TabOrder", W::I32}, {"Tag", W::I32},
           {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {15, "WebFile",
       {
           {"FilePath", W::Str}, {"reserved string", W::Str}, {"reserved string", W::Str},
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"BGColor", W::I32}, {"Cursor", W::I16},
           {"DoSubmitValidation", W::Byte, 1}, {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text},
           {"Font", W::Font}, {"FriendlyName", W::Str}, {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32},
           {"MaxLength", W::I32}, {"Name", W::Str}, {"ReadOnly", W::Byte, 1}, {"Required", W::Byte, 1},
           {"ShowHint", W::Byte, 1}, {"TabOrder", W::I32}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1},
           {"Width", W::I32}, {"ZIndex", W::I32}}},
      {17, "WebList",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Cursor", W::I16}, {"Font", W::Font},
           {"Height", W::I32}, {"Hint", W::Str}, {"Items", W::Text}, {"Left", W::I32}, {"Name", W::Str},
           {"Numbered", W::Byte, 1}, {"ShowHint", W::Byte, 1}, {"Tag", W::I32}, {"Top", W::I32},
           {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {18, "WebListBox",
       {
           {"ConvertErrorMsg", W::Str}, {"FriendlyName", W::Str}, {"reserved string", W::Str},
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Cursor", W::I16},
           {"DoSubmitValidation", W::Byte, 1}, {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text},
           {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str}, {"Items", W::Text}, {"ItemIndex", W::I32},
           {"ItemsHaveValues", W::Byte, 1}, {"Left", W::I32}, {"MultiSelect", W::Byte, 1}, {"Name", W::Str},
           {"NoSelectionText", W::Str}, {"RequireSelection", W::Byte, 1}, {"ShowHint", W::Byte, 1},
           {"Sorted", W::Byte, 1}, {"TabOrder", W::I32}, {"UseSize", W::Byte, 1}, {"Tag", W::I32}, {"Top", W::I32},
           {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {19, "WebMenu",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"AutoSize", W::Byte, 2}, {"Cursor", W::I16},
           {"Hint", W::Str}, {"ItemSpacing", W::Byte, 1}, {"Left", W::I32}, {"Name", W::Str},
           {"Orientation", W::Byte, 1}, {"ShowHint", W::Byte, 1}, {"TimeOut", W::I32}, {"MenuStyle", W::MenuStyle},
           {"MenuItemStyle", W::MenuStyle}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1},
           {"Width", W::I32}, {"ZIndex", W::I32}, {"item count", W::I32}, {"items", W::MenuItems}}},
      {20, "WebRadioGroup",
       {
           {"reserved string", W::Str}, {"reserved string", W::Str}, {"reserved string", W::Str},
           {"Align", W::Byte, 6}, {"Cursor", W::I16}, {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str},
           {"Items", W::Text}, {"ItemIndex", W::I32}, {"Layout", W::Byte, 1}, {"Left", W::I32}, {"Name", W::Str},
           {"ShowHint", W::Byte, 1}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32},
           {"ZIndex", W::I32}}},
      {21, "WebRegion",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Color", W::I32}, {"Cursor", W::I16},
           {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32}, {"Name", W::Str}, {"TabOrder", W::I32},
           {"HorzScrollBar", W::ScrollBar}, {"VertScrollBar", W::ScrollBar}, {"Tag", W::I32}, {"Top", W::I32},
           {"Visible", W::Byte, 1}, {"Width", W::I32}}},
      {22, "WebTimer",
       {
           {"LinkComponent", W::Str}, {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Cursor", W::I16},
           {"Enabled", W::Byte, 1}, {"Height", W::I32}, {"Hint", W::Str}, {"Interval", W::I32}, {"Left", W::I32},
           {"Name", W::Str}, {"ShowHint", W::Byte, 1}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1},
           {"Width", W::I32}, {"ZIndex", W::I32}}},
      {23, "WebGrid",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"BGColor", W::I32}, {"BorderColors Color", W::I32},
           {"BorderColors Dark", W::I32}, {"BorderColors Light", W::I32}, {"BorderSize", W::I32},
           {"BorderStyle", W::Byte, 7}, {"Caption", W::Str}, {"CellPadding", W::I32}, {"CellSpacing", W::I32},
           {"ColumnCount", W::I32}, {"Cursor", W::I16}, {"Font", W::Font}, {"FrameBuffer", W::I32},
           {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32}, {"Lines", W::Byte, 3}, {"Name", W::Str},
           {"RowCount", W::I32}, {"ShowHint", W::Byte, 1}, {"Summary", W::Str}, {"Tag", W::I32}, {"Top", W::I32},
           {"UseFrame", W::Byte, 1}, {"UseWidth", W::Byte, 1}, {"Visible", W::Byte, 1}, {"Width", W::I32},
           {"ZIndex", W::I32}}},
      {24, "WebTreeView",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Cursor", W::I16}, {"Font", W::Font},
           {"Height", W::I32}, {"Hint", W::Str}, {"HorScrollBarVisible", W::Byte, 1}, {"item count", W::I32},
           {"Left", W::I32}, {"Name", W::Str}, {"ShowHint", W::Byte, 1}, {"ClosedFolderImage", W::FileRef},
           {"DocumentImage", W::FileRef}, {"MinusImage", W::FileRef}, {"OpenFolderImage", W::FileRef},
           {"PlusImage", W::FileRef}, {"VertScrollBarVisible", W::Byte, 1}, {"reserved string", W::Str},
           {"reserved string", W::Str}, {"reserved string", W::Str}, {"reserved string", W::Str},
           {"reserved string", W::Str}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32},
           {"ZIndex", W::I32}}},
      {25, "WebDBCheckBox",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"AutoEditable", W::Byte, 1}, {"Cursor", W::I16},
           {"DataField", W::Str}, {"DataSource", W::Str}, {"DoSubmitValidation", W::Byte, 1},
           {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text}, {"Font", W::Font}, {"Height", W::I32},
           {"Hint", W::Str}, {"Left", W::I32}, {"Name", W::Str}, {"ShowHint", W::Byte, 1}, {"Style", W::Byte, 1},
           {"TabOrder", W::I32}, {"ValueChecked", W::Str}, {"ValueUnchecked", W::Str}, {"Tag", W::I32},
           {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {26, "WebDBComboBox",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"AutoEditable", W::Byte, 1}, {"Cursor", W::I16},
           {"DataField", W::Str}, {"DataSource", W::Str}, {"DoSubmitValidation", W::Byte, 1},
           {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text}, {"Font", W::Font}, {"Height", W::I32},
           {"Hint", W::Str}, {"Items", W::Text}, {"ItemIndex", W::I32}, {"ItemsHaveValues", W::Byte, 1},
           {"Left", W::I32}, {"Name", W::Str}, {"NoSelectionText", W::Str}, {"RequireSelection", W::Byte, 1},
           {"ShowHint", W::Byte, 1}, {"Sorted", W::Byte, 1}, {"TabOrder", W::I32}, {"UseSize", W::Byte, 1},
           {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {27, "WebDBEdit",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"AutoEditable", W::Byte, 1}, {"BGColor", W::I32},
           {"Cursor", W::I16}, {"DataField", W::Str}, {"DataSource", W::Str}, {"DoSubmitValidation", W::Byte, 1},
           {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text}, {"Font", W::Font}, {"FriendlyName", W::Str},
           {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32}, {"MaxLength", W::I32}, {"Name", W::Str},
           {"PasswordPrompt", W::Byte, 1}, {"ReadOnly", W::Byte, 1}, {"Required", W::Byte, 1},
           {"ShowHint", W::Byte, 1}, {"TabOrder", W::I32}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1},
           {"Width", W::I32}, {"ZIndex", W::I32}}},
      {28, "WebDBGrid",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"BGColor", W::I32}, {"BorderColors.Color", W::I32},
           {"BorderColors.Dark", W::I32}, {"BorderColors.Light", W::I32}, {"BorderSize", W::I32},
           {"BorderStyle", W::Byte, 7}, {"Caption", W::Str}, {"CellPadding", W::I32}, {"CellSpacing", W::I32},
           {"Cursor", W::I16}, {"DataSource", W::Str}, {"Font", W::Font}, {"FooterRowCount", W::I32},
           {"FrameBuffer", W::I32}, {"FromStart", W::Byte, 1}, {"Height", W::I32}, {"HighlightColor", W::I32},
           {"HighlightRows", W::Byte, 1}, {"Hint", W::Str}, {"Left", W::I32}, {"Lines", W::Byte, 3},
           {"Name", W::Str}, {"Options", W::Byte, 3}, {"RefreshMode", W::Byte, 2}, {"RollOver", W::Byte, 1},
           {"RollOverColor", W::I32}, {"RowAlternateColor", W::I32}, {"RowClick", W::Byte, 1},
           {"RowCurrentColor", W::I32}, {"RowHeaderColor", W::I32}, {"RowLimit", W::I32}, {"ShowHint", W::Byte, 1},
           {"Summary", W::Str}, {"Tag", W::I32}, {"Top", W::I32}, {"UseFrame", W::Byte, 1}, {"UseWidth", W::Byte, 1},
           {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}, {"column count", W::I32},
           {"columns", W::Columns}}},
      {29, "WebDBImage",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"AltText", W::Str}, {"AutoSize", W::Byte, 1},
           {"Confirmation", W::Str}, {"Cursor", W::I16}, {"DataField", W::Str}, {"DataSource", W::Str},
           {"DoSubmitValidation", W::Byte, 1}, {"ExtraTagParams", W::Text}, {"Height", W::I32}, {"Hint", W::Str},
           {"Left", W::I32}, {"Name", W::Str}, {"ShowHint", W::Byte, 1}, {"UseBorder", W::Byte, 1},
           {"UseSize", W::Byte, 1}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32},
           {"ZIndex", W::I32}}},
      {30, "WebDBLabel",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"AutoSize", W::Byte, 1}, {"Cursor", W::I16},
           {"DataField", W::Str}, {"DataSource", W::Str}, {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str},
           {"Left", W::I32}, {"Name", W::Str}, {"ShowHint", W::Byte, 1}, {"Tag", W::I32}, {"Top", W::I32},
           {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {31, "WebDBListBox",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"AutoEditable", W::Byte, 1}, {"Cursor", W::I16},
           {"DataField", W::Str}, {"DataSource", W::Str}, {"DoSubmitValidation", W::Byte, 1},
           {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text}, {"Font", W::Font}, {"Height", W::I32},
           {"Hint", W::Str}, {"Items", W::Text}, {"ItemIndex", W::I32}, {"ItemsHaveValues", W::Byte, 1},
           {"Left", W::I32}, {"Name", W::Str}, {"NoSelectionText", W::Str}, {"RequireSelection", W::Byte, 1},
           {"ShowHint", W::Byte, 1}, {"Sorted", W::Byte, 1}, {"TabOrder", W::I32}, {"UseSize", W::Byte, 1},
           {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {32, "WebDBLookupListBox",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"AutoEditable", W::Byte, 1}, {"Cursor", W::I16},
           {"DataField", W::Str}, {"DataSource", W::Str}, {"DoSubmitValidation", W::Byte, 1},
           {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text}, {"Font", W::Font}, {"Height", W::I32},
           {"Hint", W::Str}, {"ItemsHaveValues", W::Byte, 1}, {"KeyField", W::Str}, {"ListField", W::Str},
           {"ListSource", W::Str}, {"Left", W::I32}, {"Name", W::Str}, {"NoSelectionText", W::Str},
           {"RequireSelection", W::Byte, 1}, {"ShowHint", W::Byte, 1}, {"TabOrder", W::I32}, {"UseSize", W::Byte, 1},
           {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {33, "WebDBLookupComboBox",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"AutoEditable", W::Byte, 1}, {"Cursor", W::I16},
           {"DataField", W::Str}, {"DataSource", W::Str}, {"DoSubmitValidation", W::Byte, 1},
           {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text}, {"Font", W::Font}, {"Height", W::I32},
           {"Hint", W::Str}, {"ItemsHaveValues", W::Byte, 1}, {"KeyField", W::Str}, {"ListField", W::Str},
           {"ListSource", W::Str}, {"Left", W::I32}, {"Name", W::Str}, {"NoSelectionText", W::Str},
           {"RequireSelection", W::Byte, 1}, {"ShowHint", W::Byte, 1}, {"TabOrder", W::I32}, {"UseSize", W::Byte, 1},
           {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {34, "WebDBFile",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"BGColor", W::I32}, {"Cursor", W::I16},
           {"DataField", W::Str}, {"DataSource", W::Str}, {"DoSubmitValidation", W::Byte, 1},
           {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text}, {"Font", W::Font}, {"FriendlyName", W::Str},
           {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32}, {"MaxLength", W::I32}, {"Name", W::Str},
           {"ReadOnly", W::Byte, 1}, {"Required", W::Byte, 1}, {"ShowHint", W::Byte, 1}, {"TabOrder", W::I32},
           {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {35, "WebDBMemo",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"AutoEditable", W::Byte, 1}, {"Cursor", W::I16},
           {"DataField", W::Str}, {"DataSource", W::Str}, {"Editable", W::Byte, 1}, {"ExtraTagParams", W::Text},
           {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32}, {"Name", W::Str},
           {"RawText", W::Byte, 1}, {"WantReturns", W::Byte, 1}, {"ReadOnly", W::Byte, 1}, {"Required", W::Byte, 1},
           {"ShowHint", W::Byte, 1}, {"TabOrder", W::I32}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1},
           {"Width", W::I32}, {"ZIndex", W::I32}}},
      {36, "WebDBNavigator",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Confirmations.Cancel", W::Str},
           {"Confirmations.Delete", W::Str}, {"Confirmations.Edit", W::Str}, {"Confirmations.First", W::Str},
           {"Confirmations.Insert", W::Str}, {"Confirmations.Last", W::Str}, {"Confirmations.Next", W::Str},
           {"Confirmations.Post", W::Str}, {"Confirmations.Prior", W::Str}, {"Confirmations.Refresh", W::Str},
           {"Cursor", W::I16}, {"CustomImages.Cancel_Disabled", W::FileRef},
           {"CustomImages.Cancel_Enabled", W::FileRef}, {"CustomImages.Delete_Disabled", W::FileRef},
           {"CustomImages.Delete_Enabled", W::FileRef}, {"CustomImages.Edit_Disabled", W::FileRef},
           {"CustomImages.Edit_Enabled", W::FileRef}, {"CustomImages.First_Disabled", W::FileRef},
           {"CustomImages.First_Enabled", W::FileRef}, {"CustomImages.Insert_Disabled", W::FileRef},
           {"CustomImages.Insert_Enabled", W::FileRef}, {"CustomImages.Last_Disabled", W::FileRef},
           {"CustomImages.Last_Enabled", W::FileRef}, {"CustomImages.Next_Disabled", W::FileRef},
           {"CustomImages.Next_Enabled", W::FileRef}, {"CustomImages.Post_Disabled", W::FileRef},
           {"CustomImages.Post_Enabled", W::FileRef}, {"CustomImages.Prior_Disabled", W::FileRef},
           {"CustomImages.Prior_Enabled", W::FileRef}, {"CustomImages.Refresh_Disabled", W::FileRef},
           {"CustomImages.Refresh_Enabled", W::FileRef}, {"DataSource", W::Str}, {"Height", W::I32},
           {"Hint", W::Str}, {"ImageHeight", W::I32}, {"ImageWidth", W::I32}, {"Left", W::I32}, {"Name", W::Str},
           {"Orientation", W::Byte, 1}, {"ShowHint", W::Byte, 1}, {"VisibleButtons", W::U16}, {"Tag", W::I32},
           {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32}, {"ZIndex", W::I32}}},
      {37, "WebDBText",
       {
           {"reserved string", W::Str}, {"Align", W::Byte, 6}, {"Cursor", W::I16}, {"DataField", W::Str},
           {"DataSource", W::Str}, {"Font", W::Font}, {"Height", W::I32}, {"Hint", W::Str}, {"Left", W::I32},
           {"Name", W::Str}, {"RawText", W::Byte, 1}, {"UseFrame", W::Byte, 1}, {"WantReturns", W::Byte, 1},
           {"ShowHint", W::Byte, 1}, {"Tag", W::I32}, {"Top", W::I32}, {"Visible", W::Byte, 1}, {"Width", W::I32},
           {"ZIndex", W::I32}}},
      {38, "WebDBConnection",
       {
           {"Left", W::I32}, {"Top", W::I32}, {"Attributes", W::Byte, 3}, {"CommandTimeout", W::I32},
           {"Connected", W::Byte, 1}, {"ConnectionString", W::Str}, {"ConnectionTimeout", W::I32},
           {"ConnectOptions", W::Byte, 1}, {"CursorLocation", W::Byte, 1}, {"DefaultDatabase", W::Str},
           {"IsolationLevel", W::Byte, 8}, {"KeepConnection", W::Byte, 1}, {"LoginPrompt", W::Byte, 1},
           {"Mode", W::Byte, 7}, {"Name", W::Str}, {"Provider", W::Str}, {"Tag", W::I32}}},
      {39, "WebTable",
       {
           {"Left", W::I32}, {"Top", W::I32}, {"Active", W::Byte, 1}, {"AutoCalcFields", W::Byte, 1},
           {"CacheSize", W::I32}, {"CommandTimeout", W::I32}, {"Connection", W::Str}, {"ConnectionString", W::Str},
           {"CursorLocation", W::Byte, 1}, {"CursorType", W::Byte, 4}, {"EnableBCD", W::Byte, 1},
           {"ExecuteOptions", W::Byte, 15}, {"Filter", W::Str}, {"Filtered", W::Byte, 1},
           {"IndexFieldNames", W::Str}, {"IndexName", W::Str}, {"LockType", W::Byte, 4},
           {"MarshalOptions", W::Byte, 1}, {"MasterFields", W::Str}, {"MasterSource", W::Str},
           {"MaxRecords", W::I32}, {"Name", W::Str}, {"ReadOnly", W::Byte, 1}, {"TableDirect", W::Byte, 1},
           {"TableName", W::Str}, {"Tag", W::I32}, {"field count", W::I32}, {"fields", W::Fields}}},
      {40, "WebQuery",
       {
           {"Left", W::I32}, {"Top", W::I32}, {"Active", W::Byte, 1}, {"AutoCalcFields", W::Byte, 1},
           {"CacheSize", W::I32}, {"CommandTimeout", W::I32}, {"Connection", W::Str}, {"ConnectionString", W::Str},
           {"CursorLocation", W::Byte, 1}, {"CursorType", W::Byte, 4}, {"DataSource", W::Str},
           {"EnableBCD", W::Byte, 1}, {"ExecuteOptions", W::Byte, 15}, {"Filter", W::Str}, {"Filtered", W::Byte, 1},
           {"LockType", W::Byte, 4}, {"MarshalOptions", W::Byte, 1}, {"MaxRecords", W::I32}, {"Name", W::Str},
           {"ParamCheck", W::Byte, 1}, {"Prepared", W::Byte, 1}, {"SQL", W::Text}, {"Tag", W::I32},
           {"parameter count", W::I32}, {"parameters", W::Params}, {"field count", W::I32}, {"fields", W::Fields}}},
  };
  return records;
}

inline const std::vector<FormatItem>& FieldRecord() {
  static const std::vector<FormatItem> items = {
      {"Alignment", W::Byte, 2}, {"AutoGenerateValue", W::Byte, 2}, {"CustomConstraint", W::Str},
      {"ConstraintErrorMessage", W::Str}, {"DefaultExpression", W::Str}, {"DisplayLabel", W::Str},
      {"DisplayWidth", W::I32}, {"FieldKind", W::Byte, 4}, {"FieldName", W::Str}, {"Index", W::I32},
      {"ImportedConstraint", W::Str}, {"LookupDataSet", W::Str}, {"LookupKeyFields", W::Str},
      {"LookupResultField", W::Str}, {"KeyFields", W::Str}, {"LookupCache", W::Byte, 1},
      {"ProviderFlags", W::Byte, 15}, {"ReadOnly", W::Byte, 1}, {"Required", W::Byte, 1}, {"Visible", W::Byte, 1}};
  return items;
}

inline const std::vector<FormatItem>& MenuStyleRecord() {
  static const std::vector<FormatItem> items = {
      {"Alignment", W::Byte, 4}, {"Animation", W::Byte, 1}, {"AnimationInterval", W::I32},
      {"AnimationSpeed", W::I32}, {"Border", W::Byte, 1}, {"Color", W::I32}, {"Font Color", W::I32},
      {"Font Name", W::Str}, {"Font Size", W::I32}, {"Font Style", W::Byte, 15}, {"Height", W::I32},
      {"HighlightColor", W::I32}, {"HighLightTextColor", W::I32}, {"menu Width", W::I32}};
  return items;
}

inline const std::vector<FormatItem>& MenuItemRecord() {
  static const std::vector<FormatItem> items = {
      {"AutoCheck", W::Byte, 1}, {"AutoHotkeys", W::Byte, 2}, {"AutoLineReduction", W::Byte, 2},
      {"Break", W::Byte, 2}, {"Caption", W::Str}, {"Checked", W::Byte, 1}, {"Default", W::Byte, 1},
      {"Enabled", W::Byte, 1}, {"GroupIndex", W::I32}, {"Hint", W::Str}, {"ImageIndex", W::I32}, {"Name", W::Str},
      {"RadioItem", W::Byte, 1}, {"ShortCut", W::U16}, {"Tag", W::I32}, {"Visible", W::Byte, 1},
      {"child count", W::I32}, {"children", W::MenuItems}};
  return items;
}

inline const std::vector<FormatItem>& ScrollBarGroup() {
  static const std::vector<FormatItem> items = {
      {"ButtonSize", W::I32}, {"Color", W::I32}, {"Increment", W::I32}, {"Margin", W::I32},
      {"ParentColor", W::Byte, 1}, {"Position", W::I32}, {"Range", W::I32}, {"Size", W::I32}, {"Smooth", W::Byte, 1},
      {"Style", W::Byte, 2}, {"ThumbSize", W::I32}, {"Tracking", W::Byte, 1}, {"Visible", W::Byte, 1}};
  return items;
}

inline const std::vector<FormatItem>& GridColumnRecord() {
  static const std::vector<FormatItem> items = {
      {"Alignment", W::Byte, 2}, {"BGColor", W::I32}, {"BlobCharLimit", W::I32}, {"CompareHighlight", W::Byte, 6},
      {"CompareValue", W::Str}, {"Control", W::Str}, {"DataField", W::Str}, {"DoSubmitValidation", W::Byte, 1},
      {"Font", W::Font}, {"Header", W::Byte, 1}, {"Height", W::Str}, {"LinkField", W::Str}, {"Text", W::Str},
      {"Title.Alignment", W::Byte, 2}, {"Title.BGColor", W::I32}, {"Title.Control", W::Str},
      {"Title.DoSubmitValidation", W::Byte, 1}, {"Title.Font", W::Font}, {"Title.Header", W::Byte, 1},
      {"Title.Height", W::Str}, {"Title.Text", W::Str}, {"Title.VAlign", W::Byte, 3}, {"Title.Visible", W::Byte, 1},
      {"Title.Width", W::Str}, {"Title.Wrap", W::Byte, 1}, {"VAlign", W::Byte, 3}, {"Width", W::Str},
      {"Wrap", W::Byte, 1}};
  return items;
}
// One query parameter: Attributes, DataType, Direction, Name, NumericScale,
// Precision, Size.
inline const std::vector<FormatItem>& ParameterRecord() {
  static const std::vector<FormatItem> items = {
      {"Attributes", W::Byte, 7}, {"DataType", W::Byte, 37}, {"Direction", W::Byte, 4}, {"Name", W::Str},
      {"NumericScale", W::I32}, {"Precision", W::I32}, {"Size", W::I32}};
  return items;
}

}  // namespace mardelle::test
