// Prints where the "Wizard" tool button lies inside the designer's main
// window of a given size, so that a script driving the real program with X
// events knows where to click. Run with the same settings and pages as the
// program, on the offscreen platform.
// Usage: wizard_button_probe WIDTH HEIGHT
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>

#include "designer/app/main_window.h"
#include "designer/app/url_opener.h"
#include "designer/user_prompts.h"
#include "runtime/host_mode.h"

namespace {

using namespace mardelle;
using namespace mardelle::designer;

class SilentPrompts : public UserPrompts {
 public:
  PromptAnswer Ask(const std::string& text, const std::string&, PromptButtons, PromptIcon) override {
    std::fprintf(stderr, "wizard_button_probe: %s\n", text.c_str());
    return PromptAnswer::Cancel;
  }
  std::string AskPageName(const std::string&) override { return {}; }
};

class NoUrls : public UrlOpener {
 public:
  bool OpenAddress(const std::string&) override { return false; }
  bool OpenLocalFile(const std::string&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wizard_button_probe WIDTH HEIGHT\n");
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
  QTimer::singleShot(500, &app, &QCoreApplication::quit);
  QApplication::exec();
  for (QToolBar* bar : window.findChildren<QToolBar*>()) {
    for (QAction* action : bar->actions()) {
      QWidget* button = action->toolTip() == "Wizard" ? bar->widgetForAction(action) : nullptr;
      if (!button) continue;
      QPoint p = button->mapTo(&window, button->rect().center());
      std::printf("wizard %d %d\n", p.x(), p.y());
      return 0;
    }
  }
  std::fprintf(stderr, "wizard_button_probe: no Wizard tool button\n");
  return 1;
}
