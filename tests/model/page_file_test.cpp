#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/settings_file.h"
#include "model/main_web_form.h"
#include "model/page_model_context.h"
#include "model/page_records.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/page_stream.h"
#include "test_box.h"

namespace mardelle {
namespace {

using test::FakeUserSession;
using test::WebTestBox;
namespace fs = std::filesystem;

// Little-endian bytes built by hand, independent of PageWriter.
struct Bytes {
  std::string s;
  Bytes& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& i16(int16_t v) {
    s.push_back(static_cast<char>(static_cast<uint16_t>(v) & 0xFF));
    s.push_back(static_cast<char>(static_cast<uint16_t>(v) >> 8));
    return *this;
  }
  Bytes& u8(uint8_t v) {
    s.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& str(std::string_view v) {
    i32(static_cast<int32_t>(v.size()));
    s.append(v);
    return *this;
  }
};

WebTestBox* AddBox(TMainWebForm& page, const std::string& name, const std::string& caption) {
  auto* box = new WebTestBox(&page);
  box->SetParent(&page);
  box->SetName(name);
  box->Caption = caption;
  return box;
}

std::vector<WebTestBox*> Boxes(const TMainWebForm& page) {
  std::vector<WebTestBox*> out;
  for (int i = 0; i < page.ComponentCount(); ++i)
    if (auto* b = dynamic_cast<WebTestBox*>(page.Components(i))) out.push_back(b);
  return out;
}

std::string SaveToBytes(TMainWebForm& page) {
  std::optional<std::string> bytes = page.PageFileBytes();
  EXPECT_TRUE(bytes);
  return bytes.value_or("");
}

class PageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/mardelle-model-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (fs::path(dir_) / name).string(); }
  // Every message the session received; they must all be "Data IO Error".
  size_t DataIOReports() {
    auto msgs = session_.TakeMessages();
    for (const auto& m : msgs) EXPECT_EQ(m, "Data IO Error");
    return msgs.size();
  }

  std::string dir_;
  ScopedPageRecordClass box_{test::TestBoxClass(1)};
  TIWApplication session_{"s1", "127.0.0.1"};
};

// Sets every header item to a value other than its default.
void FillHeader(TMainWebForm& f) {
  f.Permission = 3;
  f.PermissionMsg = "Members only";
  f.ReservedText = "spare";
  f.Background = {"bg.png", "http://example.org/bg.png"};
  f.BackgroundFixed = true;
  f.BackgroundColor = 0x00102030;
  f.Cursor = -7;
  f.ExtraHeader = {"<meta a>", "", "<meta b>"};
  f.ActionURL = "/post";
  f.HandleTabs = true;
  f.Height = 601;
  f.HiddenFields = {"a=1", "b=2"};
  f.Hint = "a hint";
  f.JavaScript = {"var x = 1;"};
  f.Left = 11;
  f.LinkColor = 0x0000FF;
  f.SetName("PageOne");
  f.ShowHint = true;
  f.StyleSheet = {"site.css", "http://example.org/site.css"};
  f.SupportedBrowsers = brUnknown | brOpera;
  f.SetTag(42);
  f.TextColor = 0x00FF00;
  f.Title = "Title";
  f.Top = 12;
  f.Visible = false;
  f.VLinkColor = 0xFF0000;
  f.Width = 801;
}

TEST_F(PageFileTest, EmptyPageIsMagicHeaderAndZeroCount) {
  TMainWebForm page;
  ASSERT_TRUE(page.SavePageFile(Path("Empty.pag")));
  Bytes expected;
  expected.i32(0x0131A35F).i32(-1).str("").str("")             // Permission, PermissionMsg, ReservedText
      .str("").u8(0).str("").i32(clNone).i16(0).str("")        // Background, colour, Cursor, ExtraHeader
      .str("").u8(0).i32(480).str("").str("").str("")          // action, HandleTabs, Height, hidden, Hint, JavaScript
      .i32(0).i32(clNone).str("").u8(0).str("").str("")        // Left, LinkColor, Name, ShowHint, StyleSheet
      .u8(brIE | brNetscape6).i32(0).i32(clNone).str("")       // SupportedBrowsers, Tag, TextColor, Title
      .i32(0).u8(1).i32(clNone).i32(640)                       // Top, Visible, VLinkColor, Width
      .i32(0);                                                 // object count
  EXPECT_EQ(ReadWholeFile(Path("Empty.pag")), expected.s);
}

TEST_F(PageFileTest, HeaderRoundTripsEveryItem) {
  TMainWebForm a;
  FillHeader(a);
  a.MarkModified();
  ASSERT_TRUE(a.SavePageFile(Path("P.pag")));
  EXPECT_FALSE(a.Modified());

  TMainWebForm b;
  b.MarkModified();
  ASSERT_TRUE(b.LoadPageFile(Path("P.pag")));
  EXPECT_FALSE(b.Modified());
  EXPECT_EQ(b.Permission, a.Permission);
  EXPECT_EQ(b.PermissionMsg, a.PermissionMsg);
  EXPECT_EQ(b.ReservedText, a.ReservedText);
  EXPECT_EQ(b.Background, a.Background);
  EXPECT_EQ(b.BackgroundFixed, a.BackgroundFixed);
  EXPECT_EQ(b.BackgroundColor, a.BackgroundColor);
  EXPECT_EQ(b.Cursor, a.Cursor);
  EXPECT_EQ(b.ExtraHeader, a.ExtraHeader);
  EXPECT_EQ(b.ActionURL, a.ActionURL);
  EXPECT_EQ(b.HandleTabs, a.HandleTabs);
  EXPECT_EQ(b.Height, a.Height);
  EXPECT_EQ(b.HiddenFields, a.HiddenFields);
  EXPECT_EQ(b.Hint, a.Hint);
  EXPECT_EQ(b.JavaScript, a.JavaScript);
  EXPECT_EQ(b.Left, a.Left);
  EXPECT_EQ(b.LinkColor, a.LinkColor);
  EXPECT_EQ(b.Name(), a.Name());
  EXPECT_EQ(b.ShowHint, a.ShowHint);
  EXPECT_EQ(b.StyleSheet, a.StyleSheet);
  EXPECT_EQ(b.SupportedBrowsers, a.SupportedBrowsers);
  EXPECT_EQ(b.Tag(), a.Tag());
  EXPECT_EQ(b.TextColor, a.TextColor);
  EXPECT_EQ(b.Title, a.Title);
  EXPECT_EQ(b.Top, a.Top);
  EXPECT_EQ(b.Visible, a.Visible);
  EXPECT_EQ(b.VLinkColor, a.VLinkColor);
  EXPECT_EQ(b.Width, a.Width);
  // Saving the loaded page gives the same bytes.
  EXPECT_EQ(SaveToBytes(b), SaveToBytes(a));
}

TEST_F(PageFileTest, ObjectsRoundTripInOrderWithNamesAndZIndex) {
  TMainWebForm a;
  AddBox(a, "First", "one")->Font.SetStyle(fsBold);
  AddBox(a, "Second", "two")->Left = 30;
  AddBox(a, "Third", "three")->SetTag(2);
  ASSERT_TRUE(a.SavePageFile(Path("P.pag")));

  TMainWebForm b;
  AddBox(b, "Old", "replaced");
  ASSERT_TRUE(b.LoadPageFile(Path("P.pag")));
  auto boxes = Boxes(b);
  ASSERT_EQ(b.ComponentCount(), 3);
  ASSERT_EQ(boxes.size(), 3u);
  const char* names[] = {"First", "Second", "Third"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(boxes[i]->Name(), names[i]);
    EXPECT_EQ(boxes[i]->ZIndex, i);
    EXPECT_EQ(boxes[i]->Parent(), &b);
  }
  EXPECT_EQ(boxes[0]->Font.Style(), fsBold);
  EXPECT_EQ(boxes[1]->Left, 30);
  EXPECT_EQ(boxes[2]->Tag(), 2);
  EXPECT_EQ(DataIOReports(), 0u);
}

long PeakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Every line list of a page costs about its size whatever its lines hold: a
// list of 4 MB of line ends held as a string a line took 128 MB.
TEST_F(PageFileTest, LineListsCostAboutTheirSize) {
  EnsureBuiltInPageClasses();
  const TextLines ends = TextLines::Parse(std::string(size_t{4} << 20, '\n'));
  {
    TMainWebForm a;
    a.ExtraHeader = a.HiddenFields = a.JavaScript = ends;
    auto* memo = new WebMemo(&a);
    memo->SetParent(&a);
    memo->SetName("Memo1");
    memo->Lines = memo->ExtraTagParams = ends;
    auto* text = new WebText(&a);
    text->SetParent(&a);
    text->SetName("Text1");
    text->Lines = ends;
    auto* applet = new WebApplet(&a);
    applet->SetParent(&a);
    applet->SetName("Applet1");
    applet->Params = ends;
    auto* query = new WebQuery(&a);
    query->SetName("Query1");
    query->SetSQL(ends);
    ASSERT_TRUE(a.SavePageFile(Path("Lines.pag")));
  }
  const long before = PeakKilobytes();
  TMainWebForm b;
  ASSERT_TRUE(b.LoadPageFile(Path("Lines.pag")));
  [[maybe_unused]] const long grown = PeakKilobytes() - before;  // not checked under the address sanitizer
  EXPECT_TRUE(b.ExtraHeader == ends && b.HiddenFields == ends && b.JavaScript == ends);
  auto* memo = dynamic_cast<WebMemo*>(b.FindComponentExact("Memo1"));
  auto* text = dynamic_cast<WebText*>(b.FindComponentExact("Text1"));
  auto* applet = dynamic_cast<WebApplet*>(b.FindComponentExact("Applet1"));
  auto* query = dynamic_cast<WebQuery*>(b.FindComponentExact("Query1"));
  ASSERT_TRUE(memo && text && applet && query);
  EXPECT_TRUE(memo->Lines == ends && memo->ExtraTagParams == ends && text->Lines == ends && applet->Params == ends);
  EXPECT_TRUE(query->SQL() == ends);
  // The file (8 MB a list) is held while its lists (4 MB each) are made;
  // a string a line, even for one list at a time while it is read, takes 128 MB more.
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(grown, 100 * 1024) << grown << " kB";
#endif
  EXPECT_EQ(DataIOReports(), 0u);
}

// The items of every kind of list cost about their size too, read or made.
TEST_F(PageFileTest, ItemListsCostAboutTheirSize) {
  EnsureBuiltInPageClasses();
  const TextLines ends = TextLines::Parse(std::string(size_t{4} << 20, '\n'));
  auto add = [](TMainWebForm& page, auto* o, const char* name) {
    o->SetParent(&page);
    o->SetName(name);
    return o;
  };
  // Made in a child process: a copy made while setting the items there
  // raises only the child's peak, and the read alone is measured here.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    TMainWebForm a;
    add(a, new WebComboBox(&a), "Combo1")->SetItems(ends);
    add(a, new WebListBox(&a), "ListBox1")->SetItems(ends);
    add(a, new WebRadioGroup(&a), "Radio1")->SetItems(ends);
    add(a, new WebList(&a), "List1")->Items = ends;
    add(a, new WebDBComboBox(&a), "DBCombo1")->Items = ends;
    add(a, new WebDBListBox(&a), "DBListBox1")->Items = ends;
    _exit(a.SavePageFile(Path("Items.pag")) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const long before = PeakKilobytes();
  TMainWebForm b;
  ASSERT_TRUE(b.LoadPageFile(Path("Items.pag")));
  [[maybe_unused]] const long grown = PeakKilobytes() - before;  // not checked under the address sanitizer
  auto* combo = dynamic_cast<WebComboBox*>(b.FindComponentExact("Combo1"));
  auto* listBox = dynamic_cast<WebListBox*>(b.FindComponentExact("ListBox1"));
  auto* radio = dynamic_cast<WebRadioGroup*>(b.FindComponentExact("Radio1"));
  auto* list = dynamic_cast<WebList*>(b.FindComponentExact("List1"));
  auto* dbCombo = dynamic_cast<WebDBComboBox*>(b.FindComponentExact("DBCombo1"));
  auto* dbListBox = dynamic_cast<WebDBListBox*>(b.FindComponentExact("DBListBox1"));
  ASSERT_TRUE(combo && listBox && radio && list && dbCombo && dbListBox);
  EXPECT_TRUE(combo->Items() == ends && listBox->Items() == ends && radio->Items() == ends);
  EXPECT_TRUE(list->Items == ends && dbCombo->Items == ends && dbListBox->Items == ends);
  // The file (48 MB) is held while the items (4 MB each) are made; a string
  // a line, even for one list at a time, takes 128 MB more.
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(grown, 100 * 1024) << grown << " kB";
#endif
  EXPECT_EQ(DataIOReports(), 0u);
}

TEST_F(PageFileTest, OnlyObjectsOfPageClassesAreWrittenAndCounted) {
  TMainWebForm a;
  AddBox(a, "Box1", "");
  (new Component(&a))->SetName("Helper");
  AddBox(a, "Box2", "");
  std::string bytes = SaveToBytes(a);
  TMainWebForm b;
  ASSERT_TRUE(b.LoadPageBytes(bytes));
  EXPECT_EQ(b.ComponentCount(), 2);
}

TEST_F(PageFileTest, PermissionMatrix) {
  struct Case {
    int32_t permission;
    std::optional<int32_t> level;  // none: a session without a user level
    bool withSession;
    bool admitted;
  };
  const Case cases[] = {
      {5, -1, true, false}, {5, 6, true, false}, {5, 0, true, true},   {5, 5, true, true},
      {0, -1, true, false}, {0, 0, true, true},  {0, 100, true, true}, {-1, -1, true, true},
      {-7, -1, true, true}, {0, {}, true, false}, {-1, {}, true, true},
      {5, {}, false, true}, {0, {}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "permission " << c.permission << " level "
                                      << (c.level ? std::to_string(*c.level) : "none")
                                      << (c.withSession ? "" : " no session"));
    for (const char* msg : {"", "Members only"}) {
      TMainWebForm source;
      source.Permission = c.permission;
      source.PermissionMsg = msg;
      source.Title = "New page";
      AddBox(source, "Box1", "");
      std::string bytes = SaveToBytes(source);

      TIWApplication app("s2", "127.0.0.1");
      if (c.level) app.SetData(std::make_unique<FakeUserSession>(*c.level));
      TMainWebForm page(c.withSession ? &app : nullptr);
      page.Title = "Old page";
      page.MarkModified();
      AddBox(page, "Kept", "");

      bool ok = page.LoadPageBytes(bytes);
      auto msgs = app.TakeMessages();
      EXPECT_EQ(ok, c.admitted);
      if (c.admitted) {
        EXPECT_TRUE(msgs.empty());
        EXPECT_EQ(page.Title, "New page");
        EXPECT_EQ(page.Permission, c.permission);
        EXPECT_EQ(page.PermissionMsg, msg);
      } else {
        EXPECT_EQ(msgs, std::vector<std::string>{*msg ? msg : "Permission Denied"});
        EXPECT_EQ(page.Title, "Old page");
        EXPECT_EQ(page.Permission, -1);
        EXPECT_EQ(page.PermissionMsg, "");
        ASSERT_EQ(page.ComponentCount(), 1);
        EXPECT_EQ(page.Components(0)->Name(), "Kept");
        EXPECT_TRUE(page.Modified());
      }
    }
  }
}

TEST_F(PageFileTest, BadMagicIsOneReportAndLeavesThePage) {
  TMainWebForm source;
  source.Title = "New";
  std::string bytes = SaveToBytes(source);
  bytes[0] ^= 1;

  TMainWebForm page(&session_);
  page.Title = "Old";
  AddBox(page, "Kept", "");
  EXPECT_FALSE(page.LoadPageBytes(bytes));
  EXPECT_EQ(DataIOReports(), 1u);
  EXPECT_EQ(page.Title, "Old");
  EXPECT_EQ(page.ComponentCount(), 1);
}

TEST_F(PageFileTest, DesignerHearsOfAFailureInAMessageBox) {
  int boxes = 0;
  PageModelContext designer;
  designer.DesignerForm = true;
  designer.DesignerMessageBox = [&](const std::string& text, const std::string& caption) {
    ++boxes;
    EXPECT_EQ(text, "Data IO Error");
    EXPECT_EQ(caption, "Error");
  };
  TMainWebForm page(nullptr, &designer);
  EXPECT_FALSE(page.LoadPageFile(Path("Missing.pag")));
  EXPECT_EQ(boxes, 1);
}

TEST_F(PageFileTest, MissingFileIsOneReport) {
  TMainWebForm page(&session_);
  EXPECT_FALSE(page.LoadPageFile(Path("Missing.pag")));
  EXPECT_FALSE(page.LoadPageFile(dir_));  // a folder is no page file
  EXPECT_EQ(DataIOReports(), 2u);
}

TEST_F(PageFileTest, CorruptHeaderBytesAreOneReport) {
  TMainWebForm source;
  const std::string good = SaveToBytes(source);
  ASSERT_EQ(good.size(), 107u);
  struct Case {
    const char* item;
    size_t offset;
    uint8_t value;
  };
  const Case cases[] = {
      {"PermissionMsg count", 8, 0x7F},  {"Background Fixed", 20, 2}, {"HandleTabs", 39, 255},
      {"ShowHint", 68, 2},              {"SupportedBrowsers", 77, 0x16}, {"Visible", 94, 7},
  };
  for (const auto& c : cases) {
    std::string bad = good;
    bad[c.offset] = static_cast<char>(c.value);
    TMainWebForm page(&session_);
    EXPECT_FALSE(page.LoadPageBytes(bad)) << c.item;
    EXPECT_EQ(DataIOReports(), 1u) << c.item;
  }
}

TEST_F(PageFileTest, TruncationAtEveryOffsetIsOneReport) {
  TMainWebForm source;
  FillHeader(source);
  source.Permission = -1;
  const size_t headerEnd = SaveToBytes(source).size() - 4;  // where the count starts
  AddBox(source, "Box1", "first");
  AddBox(source, "Box2", "second")->Font.SetFontName("Arial");
  AddBox(source, "Box3", "third");
  const std::string full = SaveToBytes(source);

  size_t lastObjects = 0;
  for (size_t cut = 0; cut < full.size(); ++cut) {
    TMainWebForm page(&session_);
    page.Title = "Old";
    AddBox(page, "Kept", "");
    ASSERT_FALSE(page.LoadPageBytes(std::string_view(full).substr(0, cut))) << cut;
    ASSERT_EQ(DataIOReports(), 1u) << cut;
    if (cut < headerEnd) {
      // The objects go only after the whole header has been read.
      ASSERT_NE(page.FindComponentExact("Kept"), nullptr) << cut;
    } else {
      ASSERT_EQ(page.FindComponentExact("Kept"), nullptr) << cut;
      // Objects read before the cut stay, the failing one included.
      size_t n = static_cast<size_t>(page.ComponentCount());
      ASSERT_GE(n, lastObjects) << cut;
      ASSERT_LE(n, 3u) << cut;
      lastObjects = n;
    }
  }
  EXPECT_EQ(lastObjects, 3u);
  TMainWebForm page(&session_);
  EXPECT_TRUE(page.LoadPageBytes(full));
  EXPECT_EQ(DataIOReports(), 0u);
  EXPECT_EQ(page.ComponentCount(), 3);
}

// The records of a one-object selection, without its count.
std::string OneBoxRecord(const std::string& name) {
  TMainWebForm src;
  AddBox(src, name, "x")->SetTag(1);
  PageWriter w;
  EXPECT_TRUE(src.WritePage(&w, true));
  return w.Bytes().substr(4);
}

TEST_F(PageFileTest, CodesWithoutAClassConsumeOnlyTheirFourBytes) {
  TMainWebForm empty;
  std::string bytes = SaveToBytes(empty);
  bytes.resize(bytes.size() - 4);
  Bytes tail;
  tail.i32(6).i32(16).i32(41).i32(0).i32(-1).i32(INT32_MIN);
  bytes += tail.s + OneBoxRecord("Only") + "trailing bytes are ignored";

  TMainWebForm page(&session_);
  ASSERT_TRUE(page.LoadPageBytes(bytes));
  EXPECT_EQ(DataIOReports(), 0u);
  ASSERT_EQ(page.ComponentCount(), 1);
  EXPECT_EQ(page.Components(0)->Name(), "Only");
}

TEST_F(PageFileTest, CountOfZeroOrLessGivesAnEmptyPage) {
  TMainWebForm empty;
  std::string base = SaveToBytes(empty);
  base.resize(base.size() - 4);
  for (int32_t count : {0, -1, INT32_MIN}) {
    TMainWebForm page(&session_);
    AddBox(page, "Kept", "");
    EXPECT_TRUE(page.LoadPageBytes(base + Bytes().i32(count).s + OneBoxRecord("Ignored"))) << count;
    EXPECT_EQ(page.ComponentCount(), 0) << count;
  }
  EXPECT_EQ(DataIOReports(), 0u);
}

TEST_F(PageFileTest, CodeOfAClassNotRegisteredIsOneReport) {
  // Take code 2's class away for this test only.
  ScopedPageRecordClass away(2);
  TMainWebForm empty;
  std::string bytes = SaveToBytes(empty);
  bytes.resize(bytes.size() - 4);
  bytes += Bytes().i32(1).i32(2).s;
  TMainWebForm page(&session_);
  EXPECT_FALSE(page.LoadPageBytes(bytes));
  EXPECT_EQ(DataIOReports(), 1u);
}

TEST_F(PageFileTest, SelectionIsPastedWithFreeNames) {
  TMainWebForm source;
  AddBox(source, "TestBox1", "selected")->SetTag(1);
  AddBox(source, "Other", "not selected");
  AddBox(source, "Locked", "locked only")->SetTag(2);
  (new Component(&source))->SetTag(1);  // selected, but of no page class

  PageWriter clip;
  ASSERT_TRUE(source.WritePage(&clip, true));

  TMainWebForm target(&session_);
  target.Title = "Target";
  AddBox(target, "TestBox1", "existing");
  PageReader r(clip.Bytes(), &target);
  ASSERT_TRUE(target.ReadPage(&r, false));
  EXPECT_EQ(r.Left(), 0u);
  auto boxes = Boxes(target);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->Caption, "existing");
  EXPECT_EQ(boxes[1]->Name(), "TestBox2");
  EXPECT_EQ(boxes[1]->Caption, "selected");
  EXPECT_EQ(target.Title, "Target");
  EXPECT_EQ(DataIOReports(), 0u);
}

TEST_F(PageFileTest, NothingSelectedWritesNothing) {
  TMainWebForm page(&session_);
  AddBox(page, "Box1", "")->SetTag(2);
  PageWriter w;
  EXPECT_FALSE(page.WritePage(&w, true));
  EXPECT_TRUE(w.Bytes().empty());
  EXPECT_FALSE(page.WritePage(nullptr, false));
  EXPECT_FALSE(page.ReadPage(nullptr, true));
  EXPECT_EQ(DataIOReports(), 0u);
}

TEST_F(PageFileTest, SaveReplacesAtomicallyAndLeavesNoTemporaryFile) {
  TMainWebForm page(&session_);
  page.Title = "First";
  ASSERT_TRUE(page.SavePageFile(Path("P.pag")));
  page.Title = "Second";
  ASSERT_TRUE(page.SavePageFile(Path("P.pag")));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"P.pag"});
  TMainWebForm check;
  ASSERT_TRUE(check.LoadPageFile(Path("P.pag")));
  EXPECT_EQ(check.Title, "Second");
  EXPECT_EQ(fs::status(Path("P.pag")).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(PageFileTest, FailedSaveKeepsTheOldFileAndReportsOnce) {
  TMainWebForm page(&session_);
  page.Title = "Old";
  ASSERT_TRUE(page.SavePageFile(Path("P.pag")));
  const auto before = ReadWholeFile(Path("P.pag"));

  // A record writer that fails mid-page.
  PageRecordClass failing = test::TestBoxClass(1);
  failing.write = [](PageWriter&, const Component&) { throw PageStreamError("cannot write"); };
  ScopedPageRecordClass scoped(failing);
  AddBox(page, "Bad", "");
  page.Title = "New";
  page.MarkModified();
  EXPECT_FALSE(page.SavePageFile(Path("P.pag")));
  EXPECT_EQ(DataIOReports(), 1u);
  EXPECT_TRUE(page.Modified());
  EXPECT_EQ(ReadWholeFile(Path("P.pag")), before);

  // A folder that does not exist.
  EXPECT_FALSE(page.SavePageFile(Path("missing/P.pag")));
  EXPECT_EQ(DataIOReports(), 1u);
  EXPECT_FALSE(fs::exists(Path("missing")));
}

TEST_F(PageFileTest, ScopedClassRestoresThePreviousEntry) {
  const PageRecordClass* before = FindPageRecordClass(1);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->className, "WebTestBox");
  {
    PageRecordClass other = test::TestBoxClass(1);
    other.className = "WebOther";
    ScopedPageRecordClass scoped(other);
    EXPECT_EQ(FindPageRecordClass(1)->className, "WebOther");
  }
  EXPECT_EQ(FindPageRecordClass(1)->className, "WebTestBox");
  const PageRecordClass* before40 = FindPageRecordClass(40);
  std::string name40 = before40 ? before40->className : std::string();
  {
    ScopedPageRecordClass scoped(test::TestBoxClass(40));
    EXPECT_EQ(FindPageRecordClass(40)->className, "WebTestBox");
  }
  EXPECT_EQ(FindPageRecordClass(40) ? FindPageRecordClass(40)->className : std::string(), name40);
  EXPECT_THROW(ScopedPageRecordClass scoped(test::TestBoxClass(16)), std::invalid_argument);
  EXPECT_THROW(ScopedPageRecordClass scoped(test::TestBoxClass(41)), std::invalid_argument);
  {
    ScopedPageRecordClass away(1);
    EXPECT_EQ(FindPageRecordClass(1), nullptr);
  }
  EXPECT_EQ(FindPageRecordClass(1)->className, "WebTestBox");
}

}  // namespace
}  // namespace mardelle
