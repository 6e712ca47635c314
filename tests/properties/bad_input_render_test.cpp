// Every value a row accepts is one the page file holds and the runtime can
// render: out-of-range indexes, negative lengths, sizes and borders, timers
// that never tick and any row limit are stored as given, saved, read back
// and drawn without a crash, an endless loop or a huge page.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>

#include "inspector_fixture.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/page_objects.h"
#include "model/page_records.h"
#include "test_folder.h"
#include "web/application.h"
#include "web/page_renderer.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

struct Case {
  const char* cls;
  const char* row;
  int32_t value;
  int32_t stored;         // what the object holds afterwards
  const char* absent;     // a piece the rendered page must not hold ("" for none)
};

const Case kCases[] = {
    {"WebComboBox", "SelectItem", 99, -1, " selected"},
    {"WebComboBox", "SelectItem", -1, -1, " selected"},
    {"WebComboBox", "SelectItem", -5, -5, " selected"},  // kept as given: any negative index is none
    {"WebListBox", "SelectItem", INT32_MIN, INT32_MIN, " selected"},
    {"WebListBox", "SelectItem", INT32_MAX, -1, " selected"},
    {"WebRadioGroup", "SelectItem", 99, 99, " checked"},
    {"WebRadioGroup", "SelectItem", -7, -7, " checked"},
    {"WebRadioGroup", "SelectItem", INT32_MIN, INT32_MIN, " checked"},
    {"WebDBComboBox", "SelectItem", 99, 99, ""},
    {"WebDBListBox", "SelectItem", INT32_MIN, INT32_MIN, ""},
    {"WebEdit", "MaxLength", -1, -1, "maxlength"},
    {"WebEdit", "MaxLength", INT32_MIN, INT32_MIN, "maxlength"},
    {"WebFile", "MaxLength", -20, -20, "maxlength"},
    {"WebDBEdit", "MaxLength", INT32_MIN, INT32_MIN, "maxlength"},
    {"WebDBFile", "MaxLength", -1, -1, "maxlength"},
    {"WebTimer", "Interval", 0, 0, "\"timers\""},
    {"WebTimer", "Interval", -1000, -1000, "\"timers\""},
    {"WebTimer", "Interval", INT32_MIN, INT32_MIN, "\"timers\""},
    {"WebDBGrid", "BorderSize", -3, -3, "border:-"},
    {"WebDBGrid", "BorderSize", INT32_MIN, INT32_MIN, "border:-"},
    {"WebDBGrid", "RowLimit", -1, -1, ""},
    {"WebDBGrid", "RowLimit", 0, 0, ""},
    {"WebDBGrid", "RowLimit", INT32_MIN, INT32_MIN, ""},
    {"WebDBGrid", "RowLimit", INT32_MAX, INT32_MAX, ""},
    {"WebApplet", "HorizSpace", INT32_MIN, INT32_MIN, ""},
    {"WebApplet", "VertSpace", -5, -5, ""},
    {"WebLabel", "Width", INT32_MIN, INT32_MIN, ""},
    {"WebLabel", "Height", -1, -1, ""},
    {"WebMemo", "Left", INT32_MAX, INT32_MAX, ""},
    {"WebEdit", "TabOrder", INT32_MIN, 0, ""},
};

class BadInput : public ::testing::Test {
 protected:
  TestFolder dir{"mard-bad"};
  std::string db;

  void SetUp() override {
    db = (dir / "rows.db").string();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    std::string sql = "CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT);";
    for (int i = 1; i <= 30; ++i) sql += "INSERT INTO items VALUES(" + std::to_string(i) + ",'n" + std::to_string(i) + "');";
    ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
  }

  // A page with an open table of 30 rows and the object under test linked to it.
  Component* Build(TMainWebForm& page, const std::string& cls) {
    auto* conn = new WebDBConnection(&page);
    conn->SetName("Conn");
    conn->SetConnectionString("Provider=SQLite;Data Source=" + db);
    auto* items = new WebTable(&page);
    items->SetName("Items");
    items->SetConnection(conn);
    items->SetTableName("items");
    items->SavedActive = true;
    Component* o = MakePageObject(page, cls);
    if (auto* grid = dynamic_cast<WebDBGrid*>(o)) grid->DataSource.Set(items->OwnDataSource());
    if (auto* box = dynamic_cast<TIWDBListComboItems*>(o)) {
      box->DataSource.Set(items->OwnDataSource());
      box->DataField = "name";
      box->Items = {"a", "b", "c"};
    }
    if (auto* list = dynamic_cast<TIWItemsControl*>(o)) list->SetItems({"a", "b", "c"});
    return o;
  }
};

TEST_F(BadInput, AcceptedValuesAreSavedReadAndRenderedSafely) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.row + " " + std::to_string(c.value));
    TMainWebForm source;
    FakeHost host;
    PropertyContext ctx{&source, &host, nullptr};
    PropertyWrappers wrappers(ctx);
    Component* o = Build(source, c.cls);
    ASSERT_NE(o, nullptr);
    TPrp* w = wrappers.Find(c.cls);
    ASSERT_NE(w, nullptr);
    w->LoadProperties(o);
    std::string text;
    bool flag = false;
    int32_t v = c.value;
    w->ApplyProperty(0, c.row, text, v, flag);
    EXPECT_EQ(v, c.stored);

    std::optional<std::string> bytes = source.PageFileBytes();
    ASSERT_TRUE(bytes);
    TIWApplication session("s", "127.0.0.1");
    TMainWebForm page(&session);
    ASSERT_TRUE(page.LoadPageBytes(*bytes));
    Component* read = page.FindComponentExact(o->Name());
    ASSERT_NE(read, nullptr);
    PropertyContext readCtx{&page, &host, nullptr};
    PropertyWrappers readWrappers(readCtx);
    TPrp* again = readWrappers.Find(c.cls);
    again->LoadProperties(read);
    for (const auto& row : again->Properties()) {
      if (row.Name != c.row) continue;
      EXPECT_EQ(row.IntValue, c.stored) << "read back";
    }

    std::string html = RenderPage(page, session, RenderOptions{});
    if (std::string(c.cls) != "WebTimer") {  // a timer has no element of its own
      EXPECT_NE(html.find("id=\"" + o->Name() + "\""), std::string::npos) << "the object is drawn";
    }
    EXPECT_LT(html.size(), 64u * 1024u);
    if (*c.absent) {
      EXPECT_EQ(html.find(c.absent), std::string::npos) << c.absent;
    }
  }
}

TEST_F(BadInput, GridRowLimitsShowEveryRowOrOnePage) {
  struct Limit {
    int32_t rowLimit;
    size_t rows;
  } limits[] = {{-1, 30}, {0, 30}, {INT32_MIN, 30}, {INT32_MAX, 30}, {7, 7}};
  for (const auto& l : limits) {
    TIWApplication session("s", "127.0.0.1");
    TMainWebForm page(&session);
    auto* grid = static_cast<WebDBGrid*>(Build(page, "WebDBGrid"));
    grid->RowLimit = l.rowLimit;
    page.ResolveLinks();
    std::string html = RenderPage(page, session, RenderOptions{});
    size_t rows = 0;
    for (size_t at = html.find(">n"); at != std::string::npos; at = html.find(">n", at + 1))
      if (at + 2 < html.size() && html[at + 2] >= '0' && html[at + 2] <= '9') ++rows;
    EXPECT_EQ(rows, l.rows) << l.rowLimit;
  }
}

}  // namespace
