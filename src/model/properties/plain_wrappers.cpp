// The wrappers of the plain web objects.
#include <functional>
#include <map>

#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/properties/button_command_names.h"
#include "model/properties/control_rows.h"
#include "model/properties/object_wrappers.h"
#include "model/properties/page_wrapper.h"

namespace mardelle {

namespace {

template <class C>
std::string PageNames(const PropertyContext& ctx, C&) {
  return ctx.host ? ctx.host->PageNames() : std::string();
}
template <class C>
std::string AllComponents(const PropertyContext& ctx, C&) {
  return ComponentList(ctx.page);
}
template <class C>
std::string Queries(const PropertyContext& ctx, C&) {
  return QueryList(ctx.page);
}

// A link to another page, stored as typed.
template <class C>
RowDef<C> LinkPageRow() {
  return WithList(TextRow<C>("LinkPage", Member<C>(&C::LinkPage)), &PageNames<C>);
}

// The friendly name the framework keeps for entry controls.
template <class C>
RowDef<C> FrameworkFriendlyNameRow() {
  return TextRow<C>("FriendlyName", Via<C, std::string>([](const C& o) { return o.FriendlyName(); },
                                                        [](C& o, const std::string& v) { o.SetFriendlyName(v); }));
}

template <class C>
RowDef<C> ItemsRow(std::string name = "Items") {
  return MemoRow<C>(std::move(name), Via<C, TextLines>([](const C& o) { return o.Items(); },
                                                      [](C& o, const TextLines& v) { o.SetItems(v); }));
}

// A combo or list box takes an index below its item count (a negative one
// selects nothing) and keeps its selection for any other.
template <class C>
RowDef<C> ClampedSelectItemRow() {
  return IntRow<C>("SelectItem", Via<C, int32_t>([](const C& o) { return o.ItemIndex(); },
                                                 [](C& o, const int32_t& v) {
                                                   if (v < static_cast<int32_t>(o.Items().size())) o.SetItemIndex(v);
                                                 }));
}

// Switching multiple selection on drops the need for a selection.
RowDef<WebListBox> MultiSelectRow() {
  return BoolRow<WebListBox>("MultiSelect", Via<WebListBox, bool>([](const WebListBox& o) { return o.MultiSelect; },
                                                                 [](WebListBox& o, const bool& v) {
                                                                   o.MultiSelect = v;
                                                                   if (v) o.RequireSelection = false;
                                                                 }));
}

// The button's command, shown and picked by name.
RowDef<WebButton> CommandRow() {
  RowDef<WebButton> r = ChoiceTextRow<WebButton>(
      "Command", [](const PropertyContext&, WebButton&) { return CommandList(); },
      Via<WebButton, std::string>([](const WebButton& o) { return CommandName(static_cast<uint8_t>(o.Command)); },
                                  [](WebButton& o, const std::string& v) { o.Command = CommandByName(v); }));
  return r;
}

// A file reference's name or URL; naming one clears the other.
template <class C>
Access<C, std::string> FileNameOf(TIWFileReference C::*ref) {
  return Via<C, std::string>([ref](const C& o) { return (o.*ref).Filename; },
                             [ref](C& o, const std::string& v) { (o.*ref).SetFilename(v); });
}
template <class C>
Access<C, std::string> URLOf(TIWFileReference C::*ref) {
  return Via<C, std::string>([ref](const C& o) { return (o.*ref).URL; },
                             [ref](C& o, const std::string& v) { (o.*ref).SetURL(v); });
}

std::unique_ptr<TPrp> LabelPrp(const PropertyContext& ctx) {
  using C = WebLabel;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), TextRow<C>("Caption", Member<C>(&C::Caption)), FontRow<C>(), HintRow<C>(),
                       VisibleRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> TextPrp(const PropertyContext& ctx) {
  using C = WebText;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), MemoRow<C>("Text", Member<C>(&C::Lines)),
                       BoolRow<C>("RawText", Member<C>(&C::RawText)),
                       BoolRow<C>("WantReturns", Member<C>(&C::WantReturns)), FontRow<C>(),
                       BoolRow<C>("UseFrame", Member<C>(&C::UseFrame)), VisibleRow<C>(), HintRow<C>(), LeftRow<C>(),
                       TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> MemoPrp(const PropertyContext& ctx) {
  using C = WebMemo;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), FrameworkFriendlyNameRow<C>(), MemoRow<C>("Text", Member<C>(&C::Lines)),
                       EditableWithReadOnlyRow<C>(), FontRow<C>(), HintRow<C>(), VisibleRow<C>(),
                       BoolRow<C>("Required", Member<C>(&C::Required)), TabOrderRow<C>(), LeftRow<C>(), TopRow<C>(),
                       WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> EditPrp(const PropertyContext& ctx) {
  using C = WebEdit;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), FrameworkFriendlyNameRow<C>(), TextRow<C>("Text", Member<C>(&C::Text)),
                       BoolRow<C>("PasswordPrompt", Member<C>(&C::PasswordPrompt)),
                       BoolRow<C>("Required", Member<C>(&C::Required)), EditableWithReadOnlyRow<C>(),
                       IntRow<C>("MaxLength", Member<C>(&C::MaxLength)), TabOrderRow<C>(),
                       ColorRow<C>("BGColor", Member<C>(&C::BGColor)), FontRow<C>(), HintRow<C>(), VisibleRow<C>(),
                       LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> ComboBoxPrp(const PropertyContext& ctx) {
  using C = WebComboBox;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), TextRow<C>("FriendlyName", Member<C>(&C::OwnFriendlyName)), ItemsRow<C>(),
                       ClampedSelectItemRow<C>(), TextRow<C>("NoSelectionText", Member<C>(&C::NoSelectionText)),
                       BoolRow<C>("ItemsHaveValues", Member<C>(&C::ItemsHaveValues)), FontRow<C>(), HintRow<C>(),
                       VisibleRow<C>(), BoolRow<C>("RequireSelection", Member<C>(&C::RequireSelection)),
                       TabOrderRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> ListBoxPrp(const PropertyContext& ctx) {
  using C = WebListBox;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), TextRow<C>("FriendlyName", Member<C>(&C::OwnFriendlyName)), ItemsRow<C>(),
                       ClampedSelectItemRow<C>(), MultiSelectRow(),
                       TextRow<C>("NoSelectionText", Member<C>(&C::NoSelectionText)),
                       BoolRow<C>("ItemsHaveValues", Member<C>(&C::ItemsHaveValues)), FontRow<C>(), HintRow<C>(),
                       VisibleRow<C>(), BoolRow<C>("RequireSelection", Member<C>(&C::RequireSelection)),
                       TabOrderRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> RadioGroupPrp(const PropertyContext& ctx) {
  using C = WebRadioGroup;
  const ChoiceTable<TRadioGroupLayout> layouts{
      {{"Vertical", TRadioGroupLayout::glVertical}, {"Horizontal", TRadioGroupLayout::glHorizontal}},
      TRadioGroupLayout::glHorizontal};
  // The selection is kept as typed, whatever the number of items.
  auto selectItem = Via<C, int32_t>([](const C& o) { return o.ItemIndex(); },
                                    [](C& o, const int32_t& v) { o.StoreItemIndex(v); });
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), ItemsRow<C>(), IntRow<C>("SelectItem", selectItem),
                       ChoiceRow<C>("Layout", layouts, Member<C>(&C::Layout)), FontRow<C>(), HintRow<C>(),
                       VisibleRow<C>(), LeftRow<C>(), TopRow<C>()});
}

std::unique_ptr<TPrp> CheckBoxPrp(const PropertyContext& ctx) {
  using C = WebCheckBox;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), TextRow<C>("Caption", Member<C>(&C::Caption)), FontRow<C>(),
                       BoolRow<C>("Checked", Member<C>(&C::Checked)),
                       ChoiceRow<C>("Style", kCheckBoxStyles, Member<C>(&C::Style)),
                       BoolRow<C>("Editable", Member<C>(&C::Editable)), HintRow<C>(), VisibleRow<C>(),
                       TabOrderRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> ButtonPrp(const PropertyContext& ctx) {
  using C = WebButton;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(),
                       TextRow<C>("Caption", Member<C>(&C::Caption)),
                       CommandRow(),
                       TextRow<C>("Confirmation", Member<C>(&C::Confirmation)),
                       WithList(TextRow<C>("LinkComponent", Member<C>(&C::LinkComponent)), &AllComponents<C>),
                       LinkPageRow<C>(),
                       WithList(TextRow<C>("LoginQuery", Member<C>(&C::LoginQuery)), &Queries<C>),
                       FieldRow<C>("LoginIdField", "LoginQuery", Member<C>(&C::LoginIdField)),
                       FieldRow<C>("LoginPermissionField", "LoginQuery", Member<C>(&C::LoginPermissionField)),
                       TextRow<C>("LoginFailMsg", Member<C>(&C::LoginFailMsg)),
                       FontRow<C>(),
                       ColorRow<C>("Color", Member<C>(&C::Color)),
                       EnabledRow<C>(),
                       HintRow<C>(),
                       VisibleRow<C>(),
                       TabOrderRow<C>(),
                       LeftRow<C>(),
                       TopRow<C>(),
                       WidthRow<C>(),
                       HeightRow<C>()});
}

std::unique_ptr<TPrp> FilePrp(const PropertyContext& ctx) {
  using C = WebFile;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), FrameworkFriendlyNameRow<C>(), TextRow<C>("FilePath", Member<C>(&C::FilePath)),
                       ColorRow<C>("BGColor", Member<C>(&C::BGColor)), EditableAsNotReadOnlyRow<C>(),
                       BoolRow<C>("Required", Member<C>(&C::Required)),
                       IntRow<C>("MaxLength", Member<C>(&C::MaxLength)), TabOrderRow<C>(), FontRow<C>(), HintRow<C>(),
                       VisibleRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> ListPrp(const PropertyContext& ctx) {
  using C = WebList;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), MemoRow<C>("Text", Member<C>(&C::Items)), FontRow<C>(),
                       BoolRow<C>("Numbered", Member<C>(&C::Numbered)), HintRow<C>(), VisibleRow<C>(), LeftRow<C>(),
                       TopRow<C>()});
}

std::unique_ptr<TPrp> HRulePrp(const PropertyContext& ctx) {
  using C = WebHRule;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), VisibleRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> LinkPrp(const PropertyContext& ctx) {
  using C = WebLink;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), LinkPageRow<C>(), TextRow<C>("Caption", Member<C>(&C::Caption)),
                       ColorRow<C>("Color", Member<C>(&C::Color)), EnabledRow<C>(), FontRow<C>(), HintRow<C>(),
                       VisibleRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

// One flag of the URL's target window.
Access<WebURL, bool> TargetFlag(bool TIWURLTarget::*flag) {
  return Via<WebURL, bool>([flag](const WebURL& o) { return o.TargetOptions.*flag; },
                           [flag](WebURL& o, const bool& v) { o.TargetOptions.*flag = v; });
}

std::unique_ptr<TPrp> URLPrp(const PropertyContext& ctx) {
  using C = WebURL;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), TextRow<C>("Caption", Member<C>(&C::Caption)),
                       TextRow<C>("URL", Member<C>(&C::URL)),
                       BoolRow<C>("TargetResizable", TargetFlag(&TIWURLTarget::Resizable)),
                       BoolRow<C>("TargetScrollbars", TargetFlag(&TIWURLTarget::Scrollbars)),
                       BoolRow<C>("TargetToolbar", TargetFlag(&TIWURLTarget::Toolbar)),
                       ColorRow<C>("Color", Member<C>(&C::Color)), EnabledRow<C>(), FontRow<C>(), HintRow<C>(),
                       VisibleRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> ImageFilePrp(const PropertyContext& ctx) {
  using C = WebImageFile;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), FileRow<C>("ImageFile", kImageFileFilter, FileNameOf<C>(&C::ImageFile)),
                       TextRow<C>("ImageURL", URLOf<C>(&C::ImageFile)), LinkPageRow<C>(),
                       BoolRow<C>("AutoSize", Member<C>(&C::AutoSize)),
                       BoolRow<C>("UseBorder", Member<C>(&C::UseBorder)),
                       BoolRow<C>("UseSize", Member<C>(&C::UseSize)), HintRow<C>(), VisibleRow<C>(), LeftRow<C>(),
                       TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> FlashPrp(const PropertyContext& ctx) {
  using C = WebFlash;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(),
                       FileRow<C>("FlashFile", "Flash File(*.swf)|*.swf|All Files(*.*)|*.*",
                                  FileNameOf<C>(&C::FlashFile)),
                       HintRow<C>(), VisibleRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> AppletPrp(const PropertyContext& ctx) {
  using C = WebApplet;
  const ChoiceTable<TAppletAlignment> alignments{{{"Top", TAppletAlignment::aaTop},
                                                  {"Middle", TAppletAlignment::aaMiddle},
                                                  {"Bottom", TAppletAlignment::aaBottom},
                                                  {"Left", TAppletAlignment::aaLeft},
                                                  {"Right", TAppletAlignment::aaRight}},
                                                 TAppletAlignment::aaRight};
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), TextRow<C>("AppletName", Member<C>(&C::AppletName)),
                       FileRow<C>("ClassFile", "(*.class)|*.class|All Files(*.*)|*.*", Member<C>(&C::ClassFile)),
                       TextRow<C>("CodeBase", Member<C>(&C::CodeBase)), TextRow<C>("Archive", Member<C>(&C::Archive)),
                       ChoiceRow<C>("Alignment", alignments, Member<C>(&C::Alignment)),
                       IntRow<C>("HorizSpace", Member<C>(&C::HorizSpace)),
                       IntRow<C>("VertSpace", Member<C>(&C::VertSpace)), MemoRow<C>("Params", Member<C>(&C::Params)),
                       HintRow<C>(), VisibleRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> RectanglePrp(const PropertyContext& ctx) {
  using C = WebRectangle;
  const ChoiceTable<TRectangleAlignment> alignments{{{"Center", TRectangleAlignment::taCenter},
                                                     {"Left", TRectangleAlignment::taLeftJustify},
                                                     {"Right", TRectangleAlignment::taRightJustify}},
                                                    TRectangleAlignment::taRightJustify};
  const ChoiceTable<TRectangleVAlign> valigns{{{"Baseline", TRectangleVAlign::vaBaseline},
                                               {"Middle", TRectangleVAlign::vaMiddle},
                                               {"Top", TRectangleVAlign::vaTop},
                                               {"Bottom", TRectangleVAlign::vaBottom}},
                                              TRectangleVAlign::vaBottom};
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), ColorRow<C>("Color", Member<C>(&C::Color)), TextRow<C>("Text", Member<C>(&C::Text)),
                       ChoiceRow<C>("Alignment", alignments, Member<C>(&C::Alignment)),
                       ChoiceRow<C>("VAlignment", valigns, Member<C>(&C::VAlign)), FontRow<C>(), VisibleRow<C>(),
                       HintRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> TimerPrp(const PropertyContext& ctx) {
  using C = WebTimer;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), IntRow<C>("Interval", Member<C>(&C::Interval)),
                       BoolRow<C>("Enabled", Member<C>(&C::Enabled)),
                       ChoiceTextRow<C>("LinkComponent", &PageDataSetNames<C>, Member<C>(&C::LinkComponent)),
                       LeftRow<C>(), TopRow<C>()});
}

using Maker = std::unique_ptr<TPrp> (*)(const PropertyContext&);

const std::map<std::string, Maker>& Makers() {
  static const std::map<std::string, Maker> makers = {
      {"WebLabel", &LabelPrp},       {"WebText", &TextPrp},         {"WebMemo", &MemoPrp},
      {"WebEdit", &EditPrp},         {"WebComboBox", &ComboBoxPrp}, {"WebListBox", &ListBoxPrp},
      {"WebRadioGroup", &RadioGroupPrp}, {"WebCheckBox", &CheckBoxPrp}, {"WebButton", &ButtonPrp},
      {"WebFile", &FilePrp},         {"WebList", &ListPrp},         {"WebHRule", &HRulePrp},
      {"WebLink", &LinkPrp},         {"WebURL", &URLPrp},           {"WebImageFile", &ImageFilePrp},
      {"WebFlash", &FlashPrp},       {"WebApplet", &AppletPrp},     {"WebRectangle", &RectanglePrp},
      {"WebTimer", &TimerPrp},
  };
  return makers;
}

}  // namespace

std::unique_ptr<TPrp> MakePlainObjectPrp(const std::string& className, const PropertyContext& ctx) {
  auto it = Makers().find(className);
  return it == Makers().end() ? nullptr : it->second(ctx);
}

}  // namespace mardelle
