// Prints where the designer's palette buttons, design surface, page combo
// box and menu titles lie inside its main window of a given size, so that a script driving
// the real program with X events knows where to click. Run with the same
// settings, pages and fonts as the program, on the offscreen platform.
// Usage: designer_layout_probe WIDTH HEIGHT
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QMenuBar>
#include <string>

#include "designer/app/surface_widget.h"
#include "designer/main_window_probe.h"
#include "model/page_records.h"

using namespace mardelle;
using test::PrintPoint;

int main(int argc, char** argv) {
  return test::RunMainWindowProbe(argc, argv, "designer_layout_probe", [](MainWindow& window) {
    for (const PageRecordClass* cls : PaletteClasses()) {
      QAbstractButton* button = window.Palette()->button(cls->code);
      if (!button) continue;
      PrintPoint("palette " + std::to_string(cls->code), window, *button, button->rect().center());
    }
    PrintPoint("surface", window, *window.Surface(), {0, 0});
    PrintPoint("combo", window, *window.PageCombo(), window.PageCombo()->rect().center());
    QMenuBar* bar = window.menuBar();
    for (QAction* menu : bar->actions())
      PrintPoint("menu " + menu->text().toStdString(), window, *bar, bar->actionGeometry(menu).center());
    return 0;
  });
}
