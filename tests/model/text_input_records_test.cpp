// Records of the text and input objects.
#include <gtest/gtest.h>

#include <map>

#include "model/objects/container_objects.h"
#include "model/page_model_context.h"
#include "model/objects/text_input_objects.h"
#include "model/page_handlers.h"
#include "record_fixture.h"
#include "test_box.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

// Each record's items, in record order, as the file format lays them down.
const std::vector<RecordClassCase>& Tables() {
  static const std::vector<RecordClassCase> tables = {
      {1, "WebLabel", {"reserved int32", "reserved int32", "reserved string", "Align", "AutoSize", "Caption",
                       "Cursor", "Font", "Height", "Hint", "Left", "Name", "RawText", "ShowHint", "Tag", "Top",
                       "Visible", "Width", "ZIndex"}},
      {2, "WebText", {"reserved string", "Align", "Cursor", "Font", "Height", "Hint", "Left", "Name", "RawText",
                      "ShowHint", "Tag", "Top", "Visible", "Width", "ZIndex", "Lines", "UseFrame", "WantReturns"}},
      {3, "WebMemo", {"ConvertErrorMsg", "reserved string", "reserved string", "Align", "Cursor", "Font", "Height",
                      "Hint", "Left", "Name", "RawText", "ShowHint", "Tag", "Top", "Visible", "Width", "ZIndex",
                      "Lines", "WantReturns", "Editable", "ExtraTagParams", "FriendlyName", "ReadOnly", "Required",
                      "TabOrder"}},
      {4, "WebEdit", {"ConvertErrorMsg", "reserved string", "reserved string", "Align", "BGColor", "Cursor",
                      "DoSubmitValidation", "Editable", "ExtraTagParams", "Font", "FriendlyName", "Height", "Hint",
                      "Left", "MaxLength", "Name", "PasswordPrompt", "ReadOnly", "Required", "ShowHint", "TabOrder",
                      "Text", "Tag", "Top", "Visible", "Width", "ZIndex"}},
      {5, "WebComboBox", {"ConvertErrorMsg", "FriendlyName", "reserved string", "reserved string", "Align",
                          "Cursor", "DoSubmitValidation", "Editable", "ExtraTagParams", "Font", "Height", "Hint",
                          "Items", "ItemIndex", "ItemsHaveValues", "Left", "Name", "NoSelectionText",
                          "RequireSelection", "ShowHint", "Sorted", "TabOrder", "UseSize", "Tag", "Top", "Visible",
                          "Width", "ZIndex"}},
      {6, "WebButton", {"LoginFailMsg", "LoginIdField", "LinkPage", "LoginPermissionField", "LoginQuery",
                        "LinkComponent", "Command", "reserved string", "Align", "ButtonType", "Caption", "Color",
                        "Confirmation", "Cursor", "DoSubmitValidation", "Enabled", "ExtraTagParams", "Font",
                        "Height", "Hint", "HotKey", "Left", "Name", "ShowHint", "TabOrder", "Tag", "Top", "Visible",
                        "Width", "ZIndex"}},
      {14, "WebCheckBox", {"reserved string", "Align", "Caption", "Checked", "Cursor", "DoSubmitValidation",
                           "Editable", "ExtraTagParams", "Font", "Height", "Hint", "Left", "Name", "ShowHint",
                           "Style", "TabOrder", "Tag", "Top", "Visible", "Width", "ZIndex"}},
      {15, "WebFile", {"FilePath", "reserved string", "reserved string", "reserved string", "Align", "BGColor",
                       "Cursor", "DoSubmitValidation", "Editable", "ExtraTagParams", "Font", "FriendlyName",
                       "Height", "Hint", "Left", "MaxLength", "Name", "ReadOnly", "Required", "ShowHint",
                       "TabOrder", "Tag", "Top", "Visible", "Width", "ZIndex"}},
      {17, "WebList", {"reserved string", "Align", "Cursor", "Font", "Height", "Hint", "Items", "Left", "Name",
                       "Numbered", "ShowHint", "Tag", "Top", "Visible", "Width", "ZIndex"}},
      {18, "WebListBox", {"ConvertErrorMsg", "FriendlyName", "reserved string", "reserved string", "Align",
                          "Cursor", "DoSubmitValidation", "Editable", "ExtraTagParams", "Font", "Height", "Hint",
                          "Items", "ItemIndex", "ItemsHaveValues", "Left", "MultiSelect", "Name",
                          "NoSelectionText", "RequireSelection", "ShowHint", "Sorted", "TabOrder", "UseSize", "Tag",
                          "Top", "Visible", "Width", "ZIndex"}},
      {20, "WebRadioGroup", {"reserved string", "reserved string", "reserved string", "Align", "Cursor", "Font",
                             "Height", "Hint", "Items", "ItemIndex", "Layout", "Left", "Name", "ShowHint", "Tag",
                             "Top", "Visible", "Width", "ZIndex"}},
  };
  return tables;
}

class TextInputRecordsTest : public RecordTest {};

TEST_F(TextInputRecordsTest, LayoutsFollowTheRecordTables) {
  ExpectLayouts(Tables());
}

TEST_F(TextInputRecordsTest, DistinctValuesReadAndWriteBackToTheSameBytes) {
  ExpectRoundTrips(Tables());
}

TEST_F(TextInputRecordsTest, EveryCutOfAPageWithEveryClassIsOneReport) {
  ExpectOneReportPerCut(UnnamedRecords(Tables()));
}

TEST_F(TextInputRecordsTest, ReadObjectsTakeFreeNamesAndTheFriendlyNameRule) {
  TMainWebForm page(&session);
  auto* existing = new WebEdit(&page);
  existing->SetName("Edit1");
  existing->SetParent(&page);
  PageWriter w;
  w.WriteInt32(3);
  // An edit and a file saved without names or friendly names, and a memo.
  for (auto [code, cls] : {std::pair{4, "WebEdit"}, {15, "WebFile"}, {3, "WebMemo"}}) {
    w.WriteInt32(code);
    std::string record = DistinctRecord(*FindRecordLayout(cls), "", code, {"FriendlyName"});
    for (char ch : record) w.WriteByte(static_cast<uint8_t>(ch));
  }
  PageReader r(w.Bytes(), &page);
  ASSERT_TRUE(page.ReadPage(&r, false));
  ASSERT_EQ(page.ComponentCount(), 4);
  auto* edit = static_cast<WebEdit*>(page.Components(1));
  auto* file = static_cast<WebFile*>(page.Components(2));
  auto* memo = static_cast<WebMemo*>(page.Components(3));
  EXPECT_EQ(edit->Name(), "Edit2");
  EXPECT_EQ(edit->FriendlyName(), "Edit2");  // filled when the name came after it
  EXPECT_EQ(file->Name(), "File1");
  EXPECT_EQ(file->FriendlyName(), "File1");
  EXPECT_EQ(memo->Name(), "Memo1");
  EXPECT_EQ(memo->FriendlyName(), "");  // read after the name: stays as stored
}

TEST_F(TextInputRecordsTest, SelectionTabOrderAndClickFollowTheRecord) {
  TMainWebForm source;
  auto* first = new WebEdit(&source);
  first->SetParent(&source);
  auto* combo = new WebComboBox(&source);
  combo->SetParent(&source);
  combo->SetItems({"one", "two", "three"});
  combo->SetItemIndex(2);
  auto* button = new WebButton(&source);
  button->SetParent(&source);
  button->Command = static_cast<ButtonCommand>(200);  // kept as read, whatever its value
  first->SetTabOrder(2);  // the edit moves behind the others
  PageWriter w;
  w.WriteInt32(0x0131A35F);
  ASSERT_TRUE(source.WritePage(&w, false));

  PageModelContext context;
  TMainWebForm page(&session, &context);
  ASSERT_TRUE(page.LoadPageBytes(w.Bytes()));
  auto* readCombo = static_cast<WebComboBox*>(page.Components(1));
  auto* readButton = static_cast<WebButton*>(page.Components(2));
  EXPECT_EQ(readCombo->ItemIndex(), 2);
  EXPECT_EQ(readCombo->Items()[2], "three");
  // Saved as edit 2, combo 0, button 1: loading puts them back in that order.
  auto* readEdit = static_cast<WebEdit*>(page.Components(0));
  EXPECT_EQ(page.TabList(), (std::vector<TIWControl*>{readCombo, readButton, readEdit}));
  EXPECT_EQ(readEdit->SavedTabOrder, -1);
  EXPECT_EQ(static_cast<uint8_t>(readButton->Command), 200);
  EXPECT_EQ(readButton->ZIndex, 2);
  ASSERT_TRUE(readButton->HasEvent());  // clicks reach the runtime's handler

  std::string clicked;
  context.PageHandlers[static_cast<size_t>(PageHandler::ButtonClick)] = [&](TIWControl& sender, const std::string&) {
    clicked = sender.Name();
  };
  readButton->FireEvent("");
  EXPECT_EQ(clicked, readButton->Name());
}

TEST_F(TextInputRecordsTest, BadValuesInARecordAreOneReport) {
  const RecordLayout& label = *FindRecordLayout("WebLabel");
  struct Case {
    const char* what;
    std::string record;
  } cases[] = {
      {"name with an underscore", DistinctRecord(label, "My_Label", 1)},
      {"name that is not an identifier", DistinctRecord(label, "9Label", 1)},
  };
  for (const auto& c : cases) {
    TMainWebForm page(&session);
    EXPECT_FALSE(page.LoadPageBytes(PageWithRecords({{1, c.record}}))) << c.what;
    EXPECT_EQ(Reports(), 1u) << c.what;
    EXPECT_EQ(page.ComponentCount(), 1) << c.what;  // the object read so far stays
  }
  // An Align byte past alCustom.
  std::string bad = DistinctRecord(label, "Label1", 1);
  size_t alignAt = 4 + 4 + 4 + std::string("reserved string 3").size();
  ASSERT_EQ(bad[alignAt], 1);
  bad[alignAt] = 7;
  TMainWebForm page(&session);
  EXPECT_FALSE(page.LoadPageBytes(PageWithRecords({{1, bad}})));
  EXPECT_EQ(Reports(), 1u);
}

}  // namespace

namespace {

TEST(ApplyTabOrderTest, SavedValuesTakeTheFrontInAscendingOrder) {
  TMainWebForm page;
  auto add = [&page](auto* c, const char* name, int32_t saved) {
    c->SetName(name);
    c->SetParent(&page);
    if constexpr (requires { c->SavedTabOrder; }) c->SavedTabOrder = saved;
    return c;
  };
  auto* label = add(new WebLabel(&page), "L", 0);
  auto* a = add(new WebEdit(&page), "A", 2);
  auto* b = add(new WebEdit(&page), "B", 0);
  auto* c = add(new WebEdit(&page), "C", 1);
  auto* k = add(new WebCheckBox(&page), "K", -1);
  auto* d = add(new WebButton(&page), "D", 5);
  auto* e = add(new WebMemo(&page), "E", 5);
  // Regions are ordered among themselves, outside the controls' tab order.
  auto* r1 = add(new WebRegion(&page), "R1", 1);
  auto* r2 = add(new WebRegion(&page), "R2", 0);
  page.ApplyTabOrder();
  // Equal values: the later one in component order comes first.
  std::vector<TIWControl*> expected{b, c, a, e, d, k};
  EXPECT_EQ(label->TabOrder(), -1);  // a label has no place in the tab order
  EXPECT_EQ(page.TabList(), expected);
  EXPECT_EQ(r2->TabOrder(), 0);
  EXPECT_EQ(r1->TabOrder(), 1);
  EXPECT_EQ(r1->SavedTabOrder, -1);
  EXPECT_EQ(a->SavedTabOrder, -1);
  EXPECT_EQ(d->SavedTabOrder, -1);
}

}  // namespace
