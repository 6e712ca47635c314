// The one description of each page class: found by code, class name and an
// object's own type; palette places, sizes and creation defaults as the
// designer places objects; the facts the runtime asks for.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "model/main_web_form.h"
#include "model/objects/container_objects.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/page_records.h"

using namespace mardelle;

namespace {

std::vector<std::string> Hints(int row) {
  std::vector<std::string> hints;
  for (const PageRecordClass* cls : PaletteClasses())
    if (cls->palette.row == row) hints.push_back(cls->palette.hint);
  return hints;
}

TEST(PageClass, PaletteRowsInPaletteOrder) {
  EXPECT_EQ(Hints(1), (std::vector<std::string>{"Label", "Text", "HRule", "Button", "Edit", "Memo", "CheckBox",
                                                "ComboBox", "ListBox", "File", "Rectangle", "Applet", "Flash",
                                                "ImageFile", "Link", "URL"}));
  EXPECT_EQ(Hints(2), (std::vector<std::string>{"Timer", "DBConnection", "Table", "Query", "DBNavigator", "DBLabel",
                                                "DBText", "DBGrid", "DBEdit", "DBMemo", "DBCheckBox", "DBComboBox",
                                                "DBListBox", "DBFile", "DBImage", "DBLookupComboBox",
                                                "DBLookupListBox"}));
  // A button's place is its index in its row; its code creates the class it names.
  std::vector<const PageRecordClass*> palette = PaletteClasses();
  int expected = 0, row = 1;
  for (const PageRecordClass* cls : palette) {
    if (cls->palette.row != row) row = cls->palette.row, expected = 0;
    EXPECT_EQ(cls->palette.position, expected++) << cls->className;
    EXPECT_EQ("Web" + cls->palette.hint, cls->className);
  }
  for (int32_t code : {17, 19, 20, 21, 23, 24}) {
    EXPECT_EQ(FindPageRecordClass(code)->palette.row, 0) << code;
    EXPECT_TRUE(FindPageRecordClass(code)->palette.hint.empty()) << code;
  }
}

TEST(PageClass, FoundByCodeNameAndTheObjectsOwnType) {
  TMainWebForm page;
  std::set<std::string> names;
  for (int32_t code = kFirstPageTypeCode; code <= kLastPageTypeCode; ++code) {
    const PageRecordClass* cls = FindPageRecordClass(code);
    if (code == kUnusedPageTypeCode) {
      EXPECT_EQ(cls, nullptr);
      continue;
    }
    ASSERT_NE(cls, nullptr) << code;
    EXPECT_EQ(cls->code, code);
    EXPECT_TRUE(names.insert(cls->className).second) << cls->className;
    EXPECT_EQ(FindPageRecordClass(cls->className), cls);
    Component* obj = cls->create(page);
    EXPECT_EQ(obj->ClassName(), cls->className);
    EXPECT_EQ(PageRecordClassOf(*obj), cls) << cls->className;
  }
  EXPECT_EQ(names.size(), 39u);
  EXPECT_EQ(FindPageRecordClass("webLabel"), nullptr);
  EXPECT_EQ(FindPageRecordClass("Label"), nullptr);
  // Only page classes are found: not the page, not a data set's data source,
  // not a type derived from a page class.
  struct DerivedEdit : WebEdit {
    using WebEdit::WebEdit;
  };
  DerivedEdit derived(nullptr);
  EXPECT_EQ(PageRecordClassOf(page), nullptr);
  EXPECT_EQ(PageRecordClassOf(*WebTable(nullptr).OwnDataSource()), nullptr);
  EXPECT_EQ(PageRecordClassOf(derived), nullptr);
  EXPECT_EQ(AsPageObject<WebEdit>(&derived), nullptr);
  WebEdit edit(nullptr);
  EXPECT_EQ(AsPageObject<WebEdit>(&edit), &edit);
  EXPECT_EQ(AsPageObject<WebMemo>(&edit), nullptr);
  EXPECT_EQ(AsPageObject<WebEdit>(nullptr), nullptr);
}

TEST(PageClass, SizesAndSurfaceIcons) {
  for (int32_t code = kFirstPageTypeCode; code <= kLastPageTypeCode; ++code) {
    const PageRecordClass* cls = FindPageRecordClass(code);
    if (!cls) continue;
    bool database = code >= 38;
    EXPECT_EQ(cls->iconOnSurface, database || code == 22) << cls->className;
    if (database) {
      EXPECT_EQ(cls->defaultWidth, 0) << cls->className;
      EXPECT_EQ(cls->defaultHeight, 0) << cls->className;
    } else {
      EXPECT_GT(cls->defaultWidth, 0) << cls->className;
      EXPECT_GT(cls->defaultHeight, 0) << cls->className;
    }
  }
}

// A new object as the designer creates it, named "Obj1".
Component* Created(TMainWebForm& page, int32_t code) {
  const PageRecordClass* cls = FindPageRecordClass(code);
  Component* obj = cls->create(page);
  obj->SetName("Obj1");
  cls->applyCreationDefaults(*obj, "Obj1");
  return obj;
}

template <class C>
std::function<bool(Component&)> Is(std::function<bool(C&)> check) {
  return [check](Component& c) { return check(static_cast<C&>(c)); };
}

TEST(PageClass, CreationDefaultsByTypeCode) {
  const std::vector<std::string> name{"Obj1"};
  struct Case {
    int32_t code;
    std::function<bool(Component&)> holds;
  };
  const Case cases[] = {
      {1, Is<WebLabel>([](auto& o) { return o.Caption == "Obj1"; })},
      {2, Is<WebText>([&](auto& o) { return o.Lines == name; })},
      {3, Is<WebMemo>([&](auto& o) { return o.Lines == name; })},
      {4, Is<WebEdit>([](auto& o) { return o.Text == "Obj1"; })},
      {5, Is<WebComboBox>([](auto& o) { return o.OwnFriendlyName == "Obj1" && o.UseSize && o.Items().empty(); })},
      {6, Is<WebButton>([](auto& o) {
         return o.Caption == "Obj1" && o.Command == ButtonCommand::cmdNone && o.LinkComponent.empty() && o.ReservedString.empty();
       })},
      {8, Is<WebImageFile>([](auto& o) { return o.UseSize; })},
      {11, Is<WebLink>([](auto& o) { return o.Caption == "Obj1"; })},
      {12, Is<WebURL>([](auto& o) { return o.UseTarget && o.URL == "http://" && o.Caption == "Obj1"; })},
      {14, Is<WebCheckBox>([](auto& o) { return o.Caption.empty(); })},
      {18, Is<WebListBox>([](auto& o) { return o.OwnFriendlyName == "Obj1" && o.UseSize; })},
      {22, Is<WebTimer>([](auto& o) { return o.Interval == 5000; })},
      {25, Is<WebDBCheckBox>([](auto& o) { return o.Caption == "Obj1"; })},
      {26, Is<WebDBComboBox>([](auto& o) { return o.UseSize && o.Items.empty(); })},
      {29, Is<WebDBImage>([](auto& o) { return o.UseSize; })},
      {31, Is<WebDBListBox>([&](auto& o) { return o.Items == name && o.UseSize; })},
      {32, Is<WebDBLookupListBox>([](auto& o) { return o.UseSize; })},
      {33, Is<WebDBLookupComboBox>([](auto& o) { return o.UseSize; })},
      {38, Is<WebDBConnection>([](auto& o) { return !o.LoginPrompt() && o.KeepConnection(); })},
      {39, Is<WebTable>([](auto& o) { return o.OwnDataSource() && o.OwnDataSource()->DataSet() == &o; })},
      {40, Is<WebQuery>([](auto& o) { return o.OwnDataSource() && o.OwnDataSource()->DataSet() == &o; })},
  };
  for (const Case& c : cases) {
    TMainWebForm page;
    EXPECT_TRUE(c.holds(*Created(page, c.code))) << FindPageRecordClass(c.code)->className;
  }
  // Every visual object and the timer take their class's size.
  for (int32_t code = kFirstPageTypeCode; code < 38; ++code) {
    if (!IsPageTypeCode(code)) continue;
    TMainWebForm page;
    auto* control = static_cast<TIWControl*>(Created(page, code));
    EXPECT_EQ(control->Width, FindPageRecordClass(code)->defaultWidth) << control->ClassName();
    EXPECT_EQ(control->Height, FindPageRecordClass(code)->defaultHeight) << control->ClassName();
    EXPECT_EQ(control->Parent(), &page) << control->ClassName();
  }
}

TEST(PageClass, RuntimeFactsOfTheClassesThatHaveThem) {
  std::set<std::string> withValue, withLinkPage, withDataSet, withNames;
  for (int32_t code = kFirstPageTypeCode; code <= kLastPageTypeCode; ++code) {
    const PageRecordClass* cls = FindPageRecordClass(code);
    if (!cls) continue;
    if (cls->valueText) withValue.insert(cls->className);
    if (cls->linkPage) withLinkPage.insert(cls->className);
    if (cls->dataSet) withDataSet.insert(cls->className);
    if (cls->friendlyName && cls->convertErrorMsg) withNames.insert(cls->className);
  }
  EXPECT_EQ(withValue, (std::set<std::string>{"WebMemo", "WebEdit", "WebComboBox", "WebListBox", "WebCheckBox"}));
  EXPECT_EQ(withNames, (std::set<std::string>{"WebMemo", "WebEdit", "WebComboBox", "WebListBox"}));
  EXPECT_EQ(withLinkPage, (std::set<std::string>{"WebButton", "WebLink", "WebImageFile"}));
  EXPECT_EQ(withDataSet, (std::set<std::string>{"WebTable", "WebQuery"}));
}

}  // namespace
