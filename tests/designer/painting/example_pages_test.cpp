// The example's pages as the surface shows them: every object has a size,
// and a label's or link's box holds its text in the font it is drawn with,
// as the browser shows it.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "model/main_web_form.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/page_records.h"
#include "qt_shared/qt_fonts.h"

using namespace mardelle;

namespace {

namespace fs = std::filesystem;

template <class C>
void ExpectTextFits(const C& c, const std::string& page) {
  const std::string text = c.Caption.empty() ? "[" + c.Name() + "]" : c.Caption;
  const QFontMetrics metrics(ObjectSurfaceFont(c.Font).font);
  EXPECT_GE(c.Width, metrics.horizontalAdvance(QString::fromStdString(text))) << page << " " << c.Name();
  EXPECT_GE(c.Height, metrics.height()) << page << " " << c.Name();
}

TEST(ExamplePages, EveryObjectIsAsLargeAsWhatItShows) {
  const fs::path dir = fs::temp_directory_path() / ("mard-example-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string make = std::string(MARDELLE_MAKE_EXAMPLE) + " " + dir.string() + " --fresh >/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);
  int pages = 0, texts = 0;
  for (const auto& entry : fs::directory_iterator(dir / "pages")) {
    if (entry.path().extension() != ".pag") continue;
    ++pages;
    const std::string name = entry.path().filename().string();
    TMainWebForm page;
    ASSERT_TRUE(page.LoadPageFile(entry.path().string())) << name;
    for (int i = 0; i < page.ComponentCount(); ++i) {
      Component* c = page.Components(i);
      const PageRecordClass* cls = PageRecordClassOf(*c);
      ASSERT_NE(cls, nullptr);
      // The database objects are icons on the surface, not boxes.
      if (cls->iconOnSurface) continue;
      auto* control = dynamic_cast<TIWControl*>(c);
      ASSERT_NE(control, nullptr) << name << " " << c->Name();
      EXPECT_GT(control->Width, 0) << name << " " << c->Name();
      EXPECT_GT(control->Height, 0) << name << " " << c->Name();
      if (auto* label = dynamic_cast<WebLabel*>(c)) {
        ExpectTextFits(*label, name);
        ++texts;
      }
      if (auto* link = dynamic_cast<WebLink*>(c)) {
        ExpectTextFits(*link, name);
        ++texts;
      }
    }
  }
  EXPECT_EQ(pages, 6);
  EXPECT_GT(texts, 20);
  fs::remove_all(dir);
}

}  // namespace
