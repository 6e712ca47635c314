// Prints where the "Wizard" tool button lies inside the designer's main
// window of a given size, so that a script driving the real program with X
// events knows where to click. Run with the same settings and pages as the
// program, on the offscreen platform.
// Usage: wizard_button_probe WIDTH HEIGHT
#include <QAction>
#include <QToolBar>
#include <cstdio>

#include "designer/main_window_probe.h"

using namespace mardelle;

int main(int argc, char** argv) {
  return test::RunMainWindowProbe(argc, argv, "wizard_button_probe", [](MainWindow& window) {
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
      for (QAction* action : bar->actions()) {
        QWidget* button = action->toolTip() == "Wizard" ? bar->widgetForAction(action) : nullptr;
        if (!button) continue;
        test::PrintPoint("wizard", window, *button, button->rect().center());
        return 0;
      }
    }
    std::fprintf(stderr, "wizard_button_probe: no Wizard tool button\n");
    return 1;
  });
}
