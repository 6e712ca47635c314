// Prints where the designer's palette buttons, design surface and page combo
// box lie inside its main window of a given size, so that a script driving
// the real program with X events knows where to click. Run with the same
// settings, pages and fonts as the program, on the offscreen platform.
// Usage: designer_layout_probe WIDTH HEIGHT
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "designer/app/main_window.h"
#include "designer/app/surface_widget.h"
#include "designer/app/url_opener.h"
#include "designer/user_prompts.h"
#include "model/page_records.h"
#include "runtime/host_mode.h"

namespace {

using namespace mardelle;
using namespace mardelle::designer;

class SilentPrompts : public UserPrompts {
 public:
  PromptAnswer Ask(const std::string& text, const std::string&, PromptButtons, PromptIcon) override {
    std::fprintf(stderr, "designer_layout_probe: %s\n", text.c_str());
    return PromptAnswer::Cancel;
  }
  std::string AskPageName(const std::string&) override { return {}; }
};

class NoUrls : public UrlOpener {
 public:
  bool OpenAddress(const std::string&) override { return false; }
  bool OpenLocalFile(const std::string&) override { return false; }
};

void Print(const char* what, const QWidget& window, const QWidget& w, QPoint at) {
  QPoint p = w.mapTo(&window, at);
  std::printf("%s %d %d\n", what, p.x(), p.y());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: designer_layout_probe WIDTH HEIGHT\n");
    return 2;
  }
  ServerHostMode = 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Mardelle");
  SilentPrompts prompts;
  NoUrls urls;
  MainWindow window(prompts, urls, QCoreApplication::applicationDirPath().toStdString());
  window.show();
  window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
  // The first show's work (the default page, the page list hidden) and the
  // layout after it run from the event loop.
  QTimer::singleShot(500, &app, &QCoreApplication::quit);
  QApplication::exec();
  for (const PageRecordClass* cls : PaletteClasses()) {
    QAbstractButton* button = window.Palette()->button(cls->code);
    if (!button) continue;
    std::string what = "palette " + std::to_string(cls->code);
    Print(what.c_str(), window, *button, button->rect().center());
  }
  Print("surface", window, *window.Surface(), {0, 0});
  Print("combo", window, *window.PageCombo(), window.PageCombo()->rect().center());
  return 0;
}
