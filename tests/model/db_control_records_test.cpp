// Records of the data-aware controls.
#include <gtest/gtest.h>

#include "model/objects/db_control_objects.h"
#include "record_fixture.h"
#include "test_box.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

const std::vector<std::string> kListComboItems = {
    "reserved string", "Align", "AutoEditable", "Cursor", "DataField", "DataSource", "DoSubmitValidation",
    "Editable", "ExtraTagParams", "Font", "Height", "Hint", "Items", "ItemIndex", "ItemsHaveValues", "Left", "Name",
    "NoSelectionText", "RequireSelection", "ShowHint", "Sorted", "TabOrder", "UseSize", "Tag", "Top", "Visible",
    "Width", "ZIndex"};
const std::vector<std::string> kLookupItems = {
    "reserved string", "Align", "AutoEditable", "Cursor", "DataField", "DataSource", "DoSubmitValidation",
    "Editable", "ExtraTagParams", "Font", "Height", "Hint", "ItemsHaveValues", "KeyField", "ListField", "ListSource",
    "Left", "Name", "NoSelectionText", "RequireSelection", "ShowHint", "TabOrder", "UseSize", "Tag", "Top",
    "Visible", "Width", "ZIndex"};

// Each record's items, in record order, as the file format lays them down.
const std::vector<RecordClassCase>& Tables() {
  static const std::vector<RecordClassCase> tables = {
      {25, "WebDBCheckBox", {"reserved string", "Align", "AutoEditable", "Cursor", "DataField", "DataSource",
                             "DoSubmitValidation", "Editable", "ExtraTagParams", "Font", "Height", "Hint", "Left",
                             "Name", "ShowHint", "Style", "TabOrder", "ValueChecked", "ValueUnchecked", "Tag", "Top",
                             "Visible", "Width", "ZIndex"}},
      {26, "WebDBComboBox", kListComboItems},
      {27, "WebDBEdit", {"reserved string", "Align", "AutoEditable", "BGColor", "Cursor", "DataField", "DataSource",
                         "DoSubmitValidation", "Editable", "ExtraTagParams", "Font", "FriendlyName", "Height", "Hint",
                         "Left", "MaxLength", "Name", "PasswordPrompt", "ReadOnly", "Required", "ShowHint",
                         "TabOrder", "Tag", "Top", "Visible", "Width", "ZIndex"}},
      {29, "WebDBImage", {"reserved string", "Align", "AltText", "AutoSize", "Confirmation", "Cursor", "DataField",
                          "DataSource", "DoSubmitValidation", "ExtraTagParams", "Height", "Hint", "Left", "Name",
                          "ShowHint", "UseBorder", "UseSize", "Tag", "Top", "Visible", "Width", "ZIndex"}},
      {30, "WebDBLabel", {"reserved string", "Align", "AutoSize", "Cursor", "DataField", "DataSource", "Font",
                          "Height", "Hint", "Left", "Name", "ShowHint", "Tag", "Top", "Visible", "Width", "ZIndex"}},
      {31, "WebDBListBox", kListComboItems},
      {32, "WebDBLookupListBox", kLookupItems},
      {33, "WebDBLookupComboBox", kLookupItems},
      {34, "WebDBFile", {"reserved string", "Align", "BGColor", "Cursor", "DataField", "DataSource",
                         "DoSubmitValidation", "Editable", "ExtraTagParams", "Font", "FriendlyName", "Height", "Hint",
                         "Left", "MaxLength", "Name", "ReadOnly", "Required", "ShowHint", "TabOrder", "Tag", "Top",
                         "Visible", "Width", "ZIndex"}},
      {35, "WebDBMemo", {"reserved string", "Align", "AutoEditable", "Cursor", "DataField", "DataSource", "Editable",
                         "ExtraTagParams", "Font", "Height", "Hint", "Left", "Name", "RawText", "WantReturns",
                         "ReadOnly", "Required", "ShowHint", "TabOrder", "Tag", "Top", "Visible", "Width",
                         "ZIndex"}},
      {37, "WebDBText", {"reserved string", "Align", "Cursor", "DataField", "DataSource", "Font", "Height", "Hint",
                         "Left", "Name", "RawText", "UseFrame", "WantReturns", "ShowHint", "Tag", "Top", "Visible",
                         "Width", "ZIndex"}},
  };
  return tables;
}

// Stands in for a data source owned by a data set of the given name.
class FakeSource : public Component, public DataLinkTarget {
 public:
  explicit FakeSource(std::string name) : name_(std::move(name)) {}
  std::string LinkName() const override { return name_; }

 private:
  std::string name_;
};

class DbControlRecordsTest : public RecordTest {
 protected:
  // Writes a page and reads it into a fresh one, links left as names.
  std::unique_ptr<TMainWebForm> SaveAndLoad(TMainWebForm& source) {
    PageWriter w;
    w.WriteInt32(0x0131A35F);
    EXPECT_TRUE(source.WritePage(&w, false));
    auto page = std::make_unique<TMainWebForm>(&session);
    EXPECT_TRUE(ReadUnresolved(*page, w.Bytes()));
    return page;
  }
  template <class C>
  static C* Add(TMainWebForm& page, const char* name) {
    auto* c = new C(&page);
    c->SetName(name);
    c->SetParent(&page);
    return c;
  }
};

TEST_F(DbControlRecordsTest, LayoutsFollowTheRecordTables) {
  ExpectLayouts(Tables());
}

TEST_F(DbControlRecordsTest, DistinctValuesReadAndWriteBackToTheSameBytes) {
  // The link names read stay unresolved, so they are written as read.
  ExpectRoundTrips(Tables(), {}, {.resolveLinks = false});
}

TEST_F(DbControlRecordsTest, EveryCutOfAPageWithEveryClassIsOneReport) {
  ExpectOneReportPerCut(UnnamedRecords(Tables()));
}

TEST_F(DbControlRecordsTest, LinksAreWrittenAsDataSetNamesAndReadIntoNameFields) {
  FakeSource query("Query1"), table("Table1");
  TMainWebForm source;
  auto* text = Add<WebDBText>(source, "Text1");  // no data source
  auto* edit = Add<WebDBEdit>(source, "Edit1");
  edit->DataSource.Set(&query);
  edit->DataField = "NoSuchField";  // field names are not checked
  auto* lookup = Add<WebDBLookupComboBox>(source, "Lookup1");
  lookup->DataSource.Set(&query);
  lookup->ListSource.Set(&table);
  lookup->KeyField = "ID";
  lookup->ListField = "Title";
  text->DataSourceName = "Stale";  // a set link wins; an unset one writes the parked name

  auto page = SaveAndLoad(source);
  ASSERT_EQ(page->ComponentCount(), 3);
  auto* readText = dynamic_cast<WebDBText*>(page->Components(0));
  auto* readEdit = dynamic_cast<WebDBEdit*>(page->Components(1));
  auto* readLookup = dynamic_cast<WebDBLookupComboBox*>(page->Components(2));
  ASSERT_TRUE(readText && readEdit && readLookup);
  EXPECT_EQ(readText->DataSourceName, "Stale");
  EXPECT_EQ(readEdit->DataSourceName, "Query1");
  EXPECT_FALSE(readEdit->DataSource);  // linked only when the page's links are resolved
  EXPECT_EQ(readEdit->DataField, "NoSuchField");
  EXPECT_EQ(readLookup->DataSourceName, "Query1");
  EXPECT_EQ(readLookup->ListSourceName, "Table1");
  EXPECT_FALSE(readLookup->ListSource);
  EXPECT_EQ(readLookup->KeyField, "ID");
  EXPECT_EQ(readLookup->ListField, "Title");

  text->DataSourceName.clear();
  auto again = SaveAndLoad(source);
  EXPECT_EQ(dynamic_cast<WebDBText*>(again->Components(0))->DataSourceName, "");
}

TEST_F(DbControlRecordsTest, PairedClassesWriteTheSameBytesForTheSameValues) {
  FakeSource query("Query1");
  TMainWebForm a, b;
  auto set = [&](auto* c) {
    c->DataSource.Set(&query);
    c->DataField = "Name";
    c->Hint = "pick one";
    c->Left = 7;
    return c;
  };
  auto* combo = set(Add<WebDBComboBox>(a, "Box"));
  auto* list = set(Add<WebDBListBox>(b, "Box"));
  combo->Items = list->Items = {"x", "y"};
  EXPECT_EQ(RecordOf(*combo), RecordOf(*list));
  TMainWebForm c, d;
  auto* lookupCombo = set(Add<WebDBLookupComboBox>(c, "Box"));
  auto* lookupList = set(Add<WebDBLookupListBox>(d, "Box"));
  lookupCombo->KeyField = lookupList->KeyField = "ID";
  EXPECT_EQ(RecordOf(*lookupCombo), RecordOf(*lookupList));
}

TEST_F(DbControlRecordsTest, CaptionItemIndexZIndexAndTabOrderFollowTheRecord) {
  TMainWebForm source;
  auto* check = Add<WebDBCheckBox>(source, "Check1");
  check->Caption = "Agree";
  check->Style = TCheckBoxStyle::stCool;
  auto* combo = Add<WebDBComboBox>(source, "Combo1");
  combo->Items = {"one", "two"};
  combo->ItemIndex = 5;  // past the items: kept as stored
  auto* memo = Add<WebDBMemo>(source, "Memo1");
  memo->ZIndex = 9;
  check->SetTabOrder(2);

  auto page = SaveAndLoad(source);
  auto* readCheck = static_cast<WebDBCheckBox*>(page->Components(0));
  auto* readCombo = static_cast<WebDBComboBox*>(page->Components(1));
  auto* readMemo = static_cast<WebDBMemo*>(page->Components(2));
  EXPECT_EQ(readCheck->Caption, TIWDBCheckBox(nullptr).Caption);
  EXPECT_EQ(readCheck->Style, TCheckBoxStyle::stCool);
  EXPECT_EQ(readCombo->Items, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(readCombo->ItemIndex, 5);
  EXPECT_EQ(readMemo->ZIndex, 2);
  EXPECT_EQ(readCheck->SavedTabOrder, 2);  // restored once the whole page is loaded
}

TEST_F(DbControlRecordsTest, BadValuesInARecordAreOneReport) {
  const RecordLayout& check = *FindRecordLayout("WebDBCheckBox");
  std::string good = DistinctRecord(check, "Check1", 0);
  // The Style byte follows the first 15 items.
  RecordLayout head = check;
  head.items.resize(15);
  size_t styleAt = DistinctRecord(head, "Check1", 0).size();
  ASSERT_EQ(good[styleAt], 1);
  for (uint8_t bad : {2, 255}) {
    std::string record = good;
    record[styleAt] = static_cast<char>(bad);
    TMainWebForm page(&session);
    EXPECT_FALSE(page.LoadPageBytes(PageWithRecords({{25, record}}))) << int(bad);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(page.ComponentCount(), 1);  // the object read so far stays
  }
}

}  // namespace
