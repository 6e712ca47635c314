// Every wrapper's rows, their kinds and their order, as the inspector's
// tables give them; and the lookup of a wrapper by class name.
#include <gtest/gtest.h>

#include "inspector_fixture.h"
#include "model/objects/container_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/page_objects.h"
#include "model/page_records.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

using Rows = std::vector<std::pair<std::string, uint8_t>>;

const Rows kBounds = {{"Left", pkInteger}, {"Top", pkInteger}, {"Width", pkInteger}, {"Height", pkInteger}};

Rows With(Rows rows, const Rows& tail = kBounds) {
  rows.insert(rows.end(), tail.begin(), tail.end());
  return rows;
}

struct ClassRows {
  const char* cls;
  Rows rows;
};

const ClassRows kTables[] = {
    {"WebLabel", With({{"Name", pkText}, {"Caption", pkText}, {"Font", pkFont}, {"Hint", pkText}, {"Visible", pkBoolean}})},
    {"WebText", With({{"Name", pkText}, {"Text", pkMemo}, {"RawText", pkBoolean}, {"WantReturns", pkBoolean},
                      {"Font", pkFont}, {"UseFrame", pkBoolean}, {"Visible", pkBoolean}, {"Hint", pkText}})},
    {"WebMemo", With({{"Name", pkText}, {"FriendlyName", pkText}, {"Text", pkMemo}, {"Editable", pkBoolean},
                      {"Font", pkFont}, {"Hint", pkText}, {"Visible", pkBoolean}, {"Required", pkBoolean},
                      {"TabOrder", pkInteger}})},
    {"WebEdit", With({{"Name", pkText}, {"FriendlyName", pkText}, {"Text", pkText}, {"PasswordPrompt", pkBoolean},
                      {"Required", pkBoolean}, {"Editable", pkBoolean}, {"MaxLength", pkInteger},
                      {"TabOrder", pkInteger}, {"BGColor", pkColor}, {"Font", pkFont}, {"Hint", pkText},
                      {"Visible", pkBoolean}})},
    {"WebComboBox", With({{"Name", pkText}, {"FriendlyName", pkText}, {"Items", pkMemo}, {"SelectItem", pkInteger},
                          {"NoSelectionText", pkText}, {"ItemsHaveValues", pkBoolean}, {"Font", pkFont},
                          {"Hint", pkText}, {"Visible", pkBoolean}, {"RequireSelection", pkBoolean},
                          {"TabOrder", pkInteger}})},
    {"WebListBox", With({{"Name", pkText}, {"FriendlyName", pkText}, {"Items", pkMemo}, {"SelectItem", pkInteger},
                         {"MultiSelect", pkBoolean}, {"NoSelectionText", pkText}, {"ItemsHaveValues", pkBoolean},
                         {"Font", pkFont}, {"Hint", pkText}, {"Visible", pkBoolean}, {"RequireSelection", pkBoolean},
                         {"TabOrder", pkInteger}})},
    {"WebRadioGroup", {{"Name", pkText}, {"Items", pkMemo}, {"SelectItem", pkInteger}, {"Layout", pkChoice},
                       {"Font", pkFont}, {"Hint", pkText}, {"Visible", pkBoolean}, {"Left", pkInteger},
                       {"Top", pkInteger}}},
    {"WebCheckBox", With({{"Name", pkText}, {"Caption", pkText}, {"Font", pkFont}, {"Checked", pkBoolean},
                          {"Style", pkChoice}, {"Editable", pkBoolean}, {"Hint", pkText}, {"Visible", pkBoolean},
                          {"TabOrder", pkInteger}})},
    {"WebButton", With({{"Name", pkText}, {"Caption", pkText}, {"Command", pkChoice}, {"Confirmation", pkText},
                        {"LinkComponent", pkText}, {"LinkPage", pkText}, {"LoginQuery", pkText},
                        {"LoginIdField", pkField}, {"LoginPermissionField", pkField}, {"LoginFailMsg", pkText},
                        {"Font", pkFont}, {"Color", pkColor}, {"Enabled", pkBoolean}, {"Hint", pkText},
                        {"Visible", pkBoolean}, {"TabOrder", pkInteger}})},
    {"WebFile", With({{"Name", pkText}, {"FriendlyName", pkText}, {"FilePath", pkText}, {"BGColor", pkColor},
                      {"Editable", pkBoolean}, {"Required", pkBoolean}, {"MaxLength", pkInteger},
                      {"TabOrder", pkInteger}, {"Font", pkFont}, {"Hint", pkText}, {"Visible", pkBoolean}})},
    {"WebList", {{"Name", pkText}, {"Text", pkMemo}, {"Font", pkFont}, {"Numbered", pkBoolean}, {"Hint", pkText},
                 {"Visible", pkBoolean}, {"Left", pkInteger}, {"Top", pkInteger}}},
    {"WebHRule", With({{"Name", pkText}, {"Visible", pkBoolean}})},
    {"WebLink", With({{"Name", pkText}, {"LinkPage", pkText}, {"Caption", pkText}, {"Color", pkColor},
                      {"Enabled", pkBoolean}, {"Font", pkFont}, {"Hint", pkText}, {"Visible", pkBoolean}})},
    {"WebURL", With({{"Name", pkText}, {"Caption", pkText}, {"URL", pkText}, {"TargetResizable", pkBoolean},
                     {"TargetScrollbars", pkBoolean}, {"TargetToolbar", pkBoolean}, {"Color", pkColor},
                     {"Enabled", pkBoolean}, {"Font", pkFont}, {"Hint", pkText}, {"Visible", pkBoolean}})},
    {"WebImageFile", With({{"Name", pkText}, {"ImageFile", pkFile}, {"ImageURL", pkText}, {"LinkPage", pkText},
                           {"AutoSize", pkBoolean}, {"UseBorder", pkBoolean}, {"UseSize", pkBoolean},
                           {"Hint", pkText}, {"Visible", pkBoolean}})},
    {"WebFlash", With({{"Name", pkText}, {"FlashFile", pkFile}, {"Hint", pkText}, {"Visible", pkBoolean}})},
    {"WebApplet", With({{"Name", pkText}, {"AppletName", pkText}, {"ClassFile", pkFile}, {"CodeBase", pkText},
                        {"Archive", pkText}, {"Alignment", pkChoice}, {"HorizSpace", pkInteger},
                        {"VertSpace", pkInteger}, {"Params", pkMemo}, {"Hint", pkText}, {"Visible", pkBoolean}})},
    {"WebRectangle", With({{"Name", pkText}, {"Color", pkColor}, {"Text", pkText}, {"Alignment", pkChoice},
                           {"VAlignment", pkChoice}, {"Font", pkFont}, {"Visible", pkBoolean}, {"Hint", pkText}})},
    {"WebTimer", {{"Name", pkText}, {"Interval", pkInteger}, {"Enabled", pkBoolean}, {"LinkComponent", pkChoice},
                  {"Left", pkInteger}, {"Top", pkInteger}}},
    // The data-aware controls.
    {"WebDBGrid", With({{"Name", pkText}, {"DataSet", pkChoice}, {"Columns", pkDialog},
                        {"RowAlternateColor", pkColor}, {"RowCurrentColor", pkColor}, {"BGColor", pkColor},
                        {"BorderColor", pkColor}, {"BorderDarkColor", pkColor}, {"BorderLightColor", pkColor},
                        {"BorderSize", pkInteger}, {"FromStart", pkBoolean}, {"RowLimit", pkInteger},
                        {"UseFrame", pkBoolean}, {"UseWidth", pkBoolean}, {"Font", pkFont}, {"Visible", pkBoolean},
                        {"Hint", pkText}})},
    {"WebDBText", With({{"Name", pkText}, {"DataSet", pkChoice}, {"DataField", pkField}, {"Font", pkFont},
                        {"Visible", pkBoolean}, {"Hint", pkText}})},
    {"WebDBLabel", With({{"Name", pkText}, {"DataSet", pkChoice}, {"DataField", pkField}, {"Font", pkFont},
                         {"Hint", pkText}, {"Visible", pkBoolean}})},
    {"WebDBMemo", With({{"Name", pkText}, {"DataSet", pkChoice}, {"DataField", pkField}, {"AutoEditable", pkBoolean},
                        {"Font", pkFont}, {"Hint", pkText}, {"Visible", pkBoolean}, {"TabOrder", pkInteger}})},
    {"WebDBNavigator", With({{"Name", pkText}, {"DataSet", pkChoice}, {"Visible", pkBoolean}})},
    {"WebDBEdit", With({{"Name", pkText}, {"DataSet", pkChoice}, {"DataField", pkField}, {"AutoEditable", pkBoolean},
                        {"BGColor", pkColor}, {"Font", pkFont}, {"Hint", pkText}, {"Visible", pkBoolean},
                        {"MaxLength", pkInteger}, {"TabOrder", pkInteger}})},
    {"WebDBFile", With({{"Name", pkText}, {"DataSet", pkChoice}, {"DataField", pkField}, {"BGColor", pkColor},
                        {"Editable", pkBoolean}, {"Font", pkFont}, {"Hint", pkText}, {"Visible", pkBoolean},
                        {"MaxLength", pkInteger}, {"TabOrder", pkInteger}})},
    {"WebDBImage", With({{"Name", pkText}, {"DataSet", pkChoice}, {"DataField", pkField}, {"UseBorder", pkBoolean},
                         {"Hint", pkText}, {"Visible", pkBoolean}})},
    {"WebDBCheckBox", With({{"Name", pkText}, {"DataSet", pkChoice}, {"DataField", pkField}, {"Caption", pkText},
                            {"AutoEditable", pkBoolean}, {"Font", pkFont}, {"Style", pkChoice},
                            {"Editable", pkBoolean}, {"Hint", pkText}, {"Visible", pkBoolean},
                            {"TabOrder", pkInteger}})},
    {"WebDBComboBox", With({{"Name", pkText}, {"DataSet", pkChoice}, {"DataField", pkField},
                            {"AutoEditable", pkBoolean}, {"Items", pkMemo}, {"SelectItem", pkInteger},
                            {"NoSelectionText", pkText}, {"Font", pkFont}, {"Hint", pkText}, {"Visible", pkBoolean},
                            {"TabOrder", pkInteger}})},
    {"WebDBListBox", With({{"Name", pkText}, {"DataSet", pkChoice}, {"DataField", pkField},
                           {"AutoEditable", pkBoolean}, {"Items", pkMemo}, {"SelectItem", pkInteger}, {"Font", pkFont},
                           {"Hint", pkText}, {"Visible", pkBoolean}, {"TabOrder", pkInteger}})},
    {"WebDBLookupComboBox", With({{"Name", pkText}, {"DataSet", pkChoice}, {"DataField", pkField},
                                  {"ListDataSet", pkChoice}, {"KeyField", pkField}, {"ListField", pkField},
                                  {"AutoEditable", pkBoolean}, {"Font", pkFont}, {"Hint", pkText},
                                  {"Visible", pkBoolean}, {"TabOrder", pkInteger}})},
    {"WebDBLookupListBox", With({{"Name", pkText}, {"DataSet", pkChoice}, {"DataField", pkField},
                                 {"ListDataSet", pkChoice}, {"KeyField", pkField}, {"ListField", pkField},
                                 {"AutoEditable", pkBoolean}, {"Font", pkFont}, {"Hint", pkText},
                                 {"Visible", pkBoolean}, {"TabOrder", pkInteger}})},
    // The database objects.
    {"WebDBConnection", {{"Name", pkText}, {"ConnectionString", pkDialog}, {"ConnectionTimeout", pkInteger},
                         {"Connected", pkBoolean}, {"Left", pkInteger}, {"Top", pkInteger}}},
    {"WebTable", {{"Name", pkText}, {"Connection", pkChoice}, {"TableName", pkTable}, {"Fields", pkDialog},
                  {"Active", pkBoolean}, {"Filter", pkText}, {"IndexFieldNames", pkText}, {"IndexName", pkText},
                  {"MasterDataSet", pkChoice}, {"MasterFields", pkText}, {"MaxRecords", pkInteger},
                  {"Left", pkInteger}, {"Top", pkInteger}}},
    {"WebQuery", {{"Name", pkText}, {"Connection", pkChoice}, {"SQL", pkDialog}, {"Fields", pkDialog},
                  {"Active", pkBoolean}, {"MaxRecords", pkInteger}, {"Left", pkInteger}, {"Top", pkInteger}}},
};

// The row counts the inspector's class lists give.
const std::pair<const char*, size_t> kCounts[] = {
    {"WebLabel", 9},        {"WebText", 12},         {"WebMemo", 13},         {"WebEdit", 16},
    {"WebComboBox", 15},    {"WebListBox", 16},      {"WebRadioGroup", 9},    {"WebCheckBox", 13},
    {"WebButton", 20},      {"WebFile", 15},         {"WebList", 8},          {"WebHRule", 6},
    {"WebLink", 12},        {"WebURL", 15},          {"WebImageFile", 13},    {"WebFlash", 8},
    {"WebApplet", 15},      {"WebRectangle", 12},    {"WebTimer", 6},         {"WebDBGrid", 21},
    {"WebDBText", 10},      {"WebDBLabel", 10},      {"WebDBMemo", 12},       {"WebDBEdit", 14},
    {"WebDBFile", 14},      {"WebDBImage", 10},      {"WebDBCheckBox", 15},   {"WebDBComboBox", 15},
    {"WebDBListBox", 14},   {"WebDBLookupComboBox", 15}, {"WebDBLookupListBox", 15}, {"WebDBNavigator", 7},
};

class RowTables : public InspectorTest {};

TEST_F(RowTables, EveryWrapperListsItsRowsInOrder) {
  EnsureBuiltInPageClasses();
  for (const auto& t : kTables) {
    Component* o = MakePageObject(page, t.cls);
    ASSERT_NE(o, nullptr) << t.cls;
    TPrp& w = Load(o);
    Rows got;
    for (const auto& r : w.Properties()) got.emplace_back(r.Name, r.Kind);
    EXPECT_EQ(got, t.rows) << t.cls;
  }
  for (const auto& [cls, count] : kCounts) {
    TPrp* w = wrappers.Find(cls);
    ASSERT_NE(w, nullptr) << cls;
    EXPECT_EQ(w->Properties().size(), count) << cls;
  }
}

TEST_F(RowTables, PageRows) {
  Rows got;
  for (const auto& r : Load(nullptr).Properties()) got.emplace_back(r.Name, r.Kind);
  EXPECT_EQ(got, (Rows{{"BackgroundColor", pkColor}, {"BackgroundFile", pkFile}, {"BackgroundFileURL", pkText},
                       {"Title", pkText}, {"Permission", pkInteger}, {"PermissionMsg", pkText}, {"Width", pkInteger},
                       {"Height", pkInteger}}));
  EXPECT_EQ(wrappers.Page()->ServedClassName(), "");
}

TEST_F(RowTables, ListsOfFileFieldAndTableRows) {
  const char* image = "Image Files(*.gif;*.jpg;*.jpeg;*.bmp)|*.gif;*.jpg;*.jpeg;*.bmp|All Files(*.*)|*.*";
  struct Case {
    const char* cls;
    const char* row;
    std::string list;
  } cases[] = {
      {"WebImageFile", "ImageFile", image},
      {"WebFlash", "FlashFile", "Flash File(*.swf)|*.swf|All Files(*.*)|*.*"},
      {"WebApplet", "ClassFile", "(*.class)|*.class|All Files(*.*)|*.*"},
      {"WebButton", "LoginIdField", "LoginQuery"},
      {"WebButton", "LoginPermissionField", "LoginQuery"},
      {"WebDBEdit", "DataField", "DataSet"},
      {"WebDBLookupComboBox", "KeyField", "ListDataSet"},
      {"WebDBLookupListBox", "ListField", "ListDataSet"},
      {"WebTable", "TableName", "Connection"},
      {"WebApplet", "Alignment", "Top\r\nMiddle\r\nBottom\r\nLeft\r\nRight\r\n"},
      {"WebRectangle", "Alignment", "Center\r\nLeft\r\nRight\r\n"},
      {"WebRectangle", "VAlignment", "Baseline\r\nMiddle\r\nTop\r\nBottom\r\n"},
      {"WebRadioGroup", "Layout", "Vertical\r\nHorizontal\r\n"},
      {"WebCheckBox", "Style", "Normal\r\nCool\r\n"},
      {"WebDBCheckBox", "Style", "Normal\r\nCool\r\n"},
      {"WebLink", "LinkPage", "Home\r\nOrders\r\n"},
      {"WebLabel", "Visible", ""},  // the grid offers "False" and "True" itself
      {"WebDBGrid", "Columns", ""},
  };
  EnsureBuiltInPageClasses();
  for (const auto& c : cases) {
    TPrp& w = Load(MakePageObject(page, c.cls));
    int i = RowIndex(w, c.row);
    ASSERT_GE(i, 0) << c.cls << " " << c.row;
    EXPECT_EQ(w.Properties()[i].List, c.list) << c.cls << " " << c.row;
  }
  TPrp& p = Load(nullptr);
  EXPECT_EQ(p.Properties()[RowIndex(p, "BackgroundFile")].List, image);
}

TEST_F(RowTables, WrappersAreFoundByExactClassName) {
  EXPECT_EQ(WrappedClassNames().size(), 35u);
  EXPECT_EQ(wrappers.ClassNames(), WrappedClassNames());
  EXPECT_EQ(WrappedClassNames().front(), "WebLabel");
  EXPECT_EQ(WrappedClassNames()[19], "WebDBConnection");
  EXPECT_EQ(WrappedClassNames().back(), "WebDBText");
  EXPECT_NE(wrappers.Find("WebDBGrid"), nullptr);
  for (const char* none : {"webdbgrid", "WEBLABEL", "WebMenu", "WebRegion", "WebGrid", "WebTreeView", ""}) {
    EXPECT_EQ(wrappers.Find(none), nullptr) << none;
    EXPECT_EQ(MakePropertyWrapper(none, ctx), nullptr) << none;
  }
  EXPECT_EQ(MakePropertyWrapper("WebQuery", ctx)->ServedClassName(), "WebQuery");
}

TEST_F(RowTables, ObjectsWithoutWrapperHideTheGrid) {
  auto* label = Add<WebLabel>("Label1");
  auto* menu = Add<WebMenu>("Menu1");
  EXPECT_TRUE(grid.ShowObject(label));
  EXPECT_EQ(grid.RowCount(), 9);
  EXPECT_FALSE(grid.ShowObject(menu));
  EXPECT_EQ(grid.Current(), nullptr);
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_TRUE(grid.ShowObject(nullptr));
  EXPECT_EQ(grid.Current(), wrappers.Page());
  EXPECT_TRUE(grid.ShowObject(label));
  EXPECT_EQ(grid.Cell(0), "Label1");
}

TEST_F(RowTables, AWrapperGivenNoObjectShowsNoRows) {
  TPrp& w = Load(Add<WebEdit>("Edit1"));
  ASSERT_FALSE(w.Properties().empty());
  w.LoadProperties(nullptr);
  EXPECT_TRUE(w.Properties().empty());
  EXPECT_EQ(host.shown, 1);
  int32_t i = 0;
  bool b = false;
  std::string v = "x";
  w.ApplyProperty(0, "Name", v, i, b);  // nothing to write to
  ExpectUntouched("no object");
}

TEST_F(RowTables, EditingNeverChangesTheRowList) {
  auto* edit = Add<WebEdit>("Edit1");
  TPrp& w = Load(edit);
  auto before = w.Properties().size();
  ApplyText(w, "Text", "abc");
  ApplyInt(w, "Width", 300);
  ApplyBool(w, "Editable", false);
  ApplyText(w, "NoSuchRow", "x");
  EXPECT_EQ(w.Properties().size(), before);
  EXPECT_EQ(w.Properties()[2].Name, "Text");
}

}  // namespace
