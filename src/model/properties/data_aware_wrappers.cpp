// The wrappers of the data-aware controls.
#include <map>

#include "model/objects/db_control_objects.h"
#include "model/properties/control_rows.h"
#include "model/properties/object_wrappers.h"

namespace mardelle {

namespace {

template <class C>
RowDef<C> DataSetRow() {
  return DataSetLinkRow<C>("DataSet", &C::DataSource);
}
template <class C>
RowDef<C> AutoEditableRow() {
  return BoolRow<C>("AutoEditable", Member<C>(&C::AutoEditable));
}

std::unique_ptr<TPrp> DBTextPrp(const PropertyContext& ctx) {
  using C = WebDBText;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), DataSetRow<C>(), DataFieldRow<C>(), FontRow<C>(), VisibleRow<C>(), HintRow<C>(),
                       LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> DBLabelPrp(const PropertyContext& ctx) {
  using C = WebDBLabel;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), DataSetRow<C>(), DataFieldRow<C>(), FontRow<C>(), HintRow<C>(), VisibleRow<C>(),
                       LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> DBMemoPrp(const PropertyContext& ctx) {
  using C = WebDBMemo;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), DataSetRow<C>(), DataFieldRow<C>(), AutoEditableRow<C>(), FontRow<C>(),
                       HintRow<C>(), VisibleRow<C>(), TabOrderRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(),
                       HeightRow<C>()});
}

std::unique_ptr<TPrp> DBNavigatorPrp(const PropertyContext& ctx) {
  using C = WebDBNavigator;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), DataSetRow<C>(), VisibleRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(),
                       HeightRow<C>()});
}

std::unique_ptr<TPrp> DBEditPrp(const PropertyContext& ctx) {
  using C = WebDBEdit;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), DataSetRow<C>(), DataFieldRow<C>(), AutoEditableRow<C>(),
                       ColorRow<C>("BGColor", Member<C>(&C::BGColor)), FontRow<C>(), HintRow<C>(), VisibleRow<C>(),
                       IntRow<C>("MaxLength", Member<C>(&C::MaxLength)), TabOrderRow<C>(), LeftRow<C>(), TopRow<C>(),
                       WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> DBFilePrp(const PropertyContext& ctx) {
  using C = WebDBFile;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), DataSetRow<C>(), DataFieldRow<C>(), ColorRow<C>("BGColor", Member<C>(&C::BGColor)),
                       EditableAsNotReadOnlyRow<C>(), FontRow<C>(), HintRow<C>(), VisibleRow<C>(),
                       IntRow<C>("MaxLength", Member<C>(&C::MaxLength)), TabOrderRow<C>(), LeftRow<C>(), TopRow<C>(),
                       WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> DBImagePrp(const PropertyContext& ctx) {
  using C = WebDBImage;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), DataSetRow<C>(), DataFieldRow<C>(), BoolRow<C>("UseBorder", Member<C>(&C::UseBorder)),
                       HintRow<C>(), VisibleRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> DBCheckBoxPrp(const PropertyContext& ctx) {
  using C = WebDBCheckBox;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), DataSetRow<C>(), DataFieldRow<C>(), TextRow<C>("Caption", Member<C>(&C::Caption)),
                       AutoEditableRow<C>(), FontRow<C>(), ChoiceRow<C>("Style", kCheckBoxStyles, Member<C>(&C::Style)),
                       BoolRow<C>("Editable", Member<C>(&C::Editable)), HintRow<C>(), VisibleRow<C>(),
                       TabOrderRow<C>(), LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

// Items and the index of a data-aware box: the index is kept as typed.
template <class C>
RowDef<C> DBItemsRow() {
  return MemoRow<C>("Items", Member<C>(&C::Items));
}
template <class C>
RowDef<C> DBSelectItemRow() {
  return IntRow<C>("SelectItem", Member<C>(&C::ItemIndex));
}

std::unique_ptr<TPrp> DBComboBoxPrp(const PropertyContext& ctx) {
  using C = WebDBComboBox;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), DataSetRow<C>(), DataFieldRow<C>(), AutoEditableRow<C>(), DBItemsRow<C>(),
                       DBSelectItemRow<C>(), TextRow<C>("NoSelectionText", Member<C>(&C::NoSelectionText)),
                       FontRow<C>(), HintRow<C>(), VisibleRow<C>(), TabOrderRow<C>(), LeftRow<C>(), TopRow<C>(),
                       WidthRow<C>(), HeightRow<C>()});
}

std::unique_ptr<TPrp> DBListBoxPrp(const PropertyContext& ctx) {
  using C = WebDBListBox;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), DataSetRow<C>(), DataFieldRow<C>(), AutoEditableRow<C>(), DBItemsRow<C>(),
                       DBSelectItemRow<C>(), FontRow<C>(), HintRow<C>(), VisibleRow<C>(), TabOrderRow<C>(),
                       LeftRow<C>(), TopRow<C>(), WidthRow<C>(), HeightRow<C>()});
}

template <class C>
std::unique_ptr<TPrp> DBLookupPrp(const PropertyContext& ctx) {
  return MakeObjectPrp<C>(ctx, {NameRow<C>(), DataSetRow<C>(), DataFieldRow<C>(),
                       DataSetLinkRow<C>("ListDataSet", &C::ListSource),
                       FieldRow<C>("KeyField", "ListDataSet", Member<C>(&C::KeyField)),
                       FieldRow<C>("ListField", "ListDataSet", Member<C>(&C::ListField)), AutoEditableRow<C>(),
                       FontRow<C>(), HintRow<C>(), VisibleRow<C>(), TabOrderRow<C>(), LeftRow<C>(), TopRow<C>(),
                       WidthRow<C>(), HeightRow<C>()});
}

// The grid's columns are edited only in their own dialog.
RowDef<WebDBGrid> ColumnsRow() {
  return DialogRow<WebDBGrid>("Columns", [](const WebDBGrid&) { return std::string("[Columns]"); },
                              [](WebDBGrid& grid, std::string&, const PropertyContext& ctx) {
                                if (ctx.dialogs && ctx.dialogs->EditGridColumns(grid)) ctx.MarkModified();
                              });
}

// One of the grid's three border colours.
Access<WebDBGrid, int32_t> BorderColor(int32_t TIWDBGridBorderColors::*part) {
  return Via<WebDBGrid, int32_t>([part](const WebDBGrid& o) { return o.BorderColors.*part; },
                                 [part](WebDBGrid& o, const int32_t& v) { o.BorderColors.*part = v; });
}

std::unique_ptr<TPrp> DBGridPrp(const PropertyContext& ctx) {
  using C = WebDBGrid;
  return MakeObjectPrp<C>(ctx, {NameRow<C>(),
                       DataSetRow<C>(),
                       ColumnsRow(),
                       ColorRow<C>("RowAlternateColor", Member<C>(&C::RowAlternateColor)),
                       ColorRow<C>("RowCurrentColor", Member<C>(&C::RowCurrentColor)),
                       ColorRow<C>("BGColor", Member<C>(&C::BGColor)),
                       ColorRow<C>("BorderColor", BorderColor(&TIWDBGridBorderColors::Color)),
                       ColorRow<C>("BorderDarkColor", BorderColor(&TIWDBGridBorderColors::Dark)),
                       ColorRow<C>("BorderLightColor", BorderColor(&TIWDBGridBorderColors::Light)),
                       IntRow<C>("BorderSize", Member<C>(&C::BorderSize)),
                       BoolRow<C>("FromStart", Member<C>(&C::FromStart)),
                       IntRow<C>("RowLimit", Member<C>(&C::RowLimit)),
                       BoolRow<C>("UseFrame", Member<C>(&C::UseFrame)),
                       BoolRow<C>("UseWidth", Member<C>(&C::UseWidth)),
                       FontRow<C>(),
                       VisibleRow<C>(),
                       HintRow<C>(),
                       LeftRow<C>(),
                       TopRow<C>(),
                       WidthRow<C>(),
                       HeightRow<C>()});
}

using Maker = std::unique_ptr<TPrp> (*)(const PropertyContext&);

const std::map<std::string, Maker>& Makers() {
  static const std::map<std::string, Maker> makers = {
      {"WebDBNavigator", &DBNavigatorPrp},
      {"WebDBLabel", &DBLabelPrp},
      {"WebDBCheckBox", &DBCheckBoxPrp},
      {"WebDBComboBox", &DBComboBoxPrp},
      {"WebDBEdit", &DBEditPrp},
      {"WebDBGrid", &DBGridPrp},
      {"WebDBImage", &DBImagePrp},
      {"WebDBListBox", &DBListBoxPrp},
      {"WebDBLookupListBox", &DBLookupPrp<WebDBLookupListBox>},
      {"WebDBLookupComboBox", &DBLookupPrp<WebDBLookupComboBox>},
      {"WebDBFile", &DBFilePrp},
      {"WebDBMemo", &DBMemoPrp},
      {"WebDBText", &DBTextPrp},
  };
  return makers;
}

}  // namespace

std::unique_ptr<TPrp> MakeDataAwarePrp(const std::string& className, const PropertyContext& ctx) {
  auto it = Makers().find(className);
  return it == Makers().end() ? nullptr : it->second(ctx);
}

}  // namespace mardelle
