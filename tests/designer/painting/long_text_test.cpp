// Text far longer than an object can show: it paints what shows, at the cost
// of what shows, and the same pixels as a text cut to that length.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "designer/painting/page_builder.h"
#include "designer/painting/size_fitting.h"
#include "designer/painting/surface_painter.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"

namespace mardelle {
namespace {

using test::Place;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

long PeakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// The object placed with the long content paints the same pixels as with the
// short one, and adds less than 100 MB to the peak.
template <class Content>
void ExpectPaintsLikeItsShortForm(const char* what, void (*place)(TMainWebForm&, const Content&),
                                  const Content& shortForm, const Content& longForm) {
  TMainWebForm shortPage, longPage;
  shortPage.Width = longPage.Width = 400;
  shortPage.Height = longPage.Height = 100;
  place(shortPage, shortForm);
  place(longPage, longForm);
  FitObjectSizes(shortPage);
  QImage expected = PaintSurface(shortPage, SurfaceOptions{});
  long before = PeakKilobytes();
  FitObjectSizes(longPage);
  QImage painted = PaintSurface(longPage, SurfaceOptions{});
  long grown = PeakKilobytes() - before;
  EXPECT_TRUE(painted == expected) << what;
  // The address sanitizer keeps freed blocks resident for a while: its
  // figures say nothing of the program's own.
  if (!kAddressSanitizer) {
    EXPECT_LT(grown, 100 * 1024) << what << ": " << grown << " kB";
  }
}

// Each object with a 16 MB text and with the same text cut to 4 KB gives the
// same picture; the long one adds no more than its own copies to the peak.
TEST(LongText, HugeTextsPaintLikeTheirVisibleStart) {
  const std::string huge(16 << 20, 'W'), cut(4096, 'W');
  struct Case {
    const char* what;
    void (*place)(TMainWebForm&, const std::string&);
  } cases[] = {
      {"label", [](TMainWebForm& p, const std::string& t) { Place<WebLabel>(p, "A", 10, 10, 300, 20)->Caption = t; }},
      {"button", [](TMainWebForm& p, const std::string& t) { Place<WebButton>(p, "A", 10, 10, 300, 30)->Caption = t; }},
      {"rectangle",
       [](TMainWebForm& p, const std::string& t) {
         auto* r = Place<WebRectangle>(p, "A", 10, 10, 300, 30);
         r->Text = t;
         r->Alignment = TRectangleAlignment::taLeftJustify;  // a centred one starts where its length says
       }},
      {"text", [](TMainWebForm& p, const std::string& t) { Place<WebText>(p, "A", 10, 10, 300, 60)->Lines = {t, "x"}; }},
      {"list", [](TMainWebForm& p, const std::string& t) { Place<WebList>(p, "A", 10, 10, 300, 60)->Items = {t}; }},
  };
  for (const Case& c : cases) ExpectPaintsLikeItsShortForm(c.what, c.place, cut, huge);
}

// A text, a memo, a list, a list box or a radio group of millions of lines
// paints the lines that show, at their cost: the same pixels as its first
// hundred lines.
TEST(LongText, ManyLinesPaintLikeTheirFirstLines) {
  std::string many, few;
  for (int i = 0; i < 8 << 20; ++i) many += "x\n";
  for (int i = 0; i < 100; ++i) few += "x\n";
  const TextLines manyLines = TextLines::Parse(many), fewLines = TextLines::Parse(few);
  many = std::string();
  struct Case {
    const char* what;
    void (*place)(TMainWebForm&, const TextLines&);
  } cases[] = {
      {"text", [](TMainWebForm& p, const TextLines& t) { Place<WebText>(p, "A", 10, 10, 300, 60)->Lines = t; }},
      {"memo", [](TMainWebForm& p, const TextLines& t) { Place<WebMemo>(p, "A", 10, 10, 300, 60)->Lines = t; }},
      {"list", [](TMainWebForm& p, const TextLines& t) { Place<WebList>(p, "A", 10, 10, 300, 60)->Items = t; }},
      {"list box",
       [](TMainWebForm& p, const TextLines& t) { Place<WebListBox>(p, "A", 10, 10, 300, 60)->SetItems(t); }},
      {"radio group",
       [](TMainWebForm& p, const TextLines& t) { Place<WebRadioGroup>(p, "A", 10, 10, 300, 60)->SetItems(t); }},
  };
  for (const Case& c : cases) ExpectPaintsLikeItsShortForm(c.what, c.place, fewLines, manyLines);
}

}  // namespace
}  // namespace mardelle
