// Prints where the parts a script clicks lie inside the object inspector of
// a given size over a page, and inside the fields and grid-columns dialogs,
// so that a script driving the real designer with X events knows where to
// click. Run on the offscreen platform with the same fonts as the program.
//   list X Y                 the centre of the object list
//   cell OBJECT ROW X Y      the centre of a row's value cell (visible rows)
//   button OBJECT ROW X Y    the centre of that row's edit button
//   fields ACTION X Y        a tool button of "Fields" (spaces as "_")
//   columns ACTION X Y       a tool button of "DBGrid Columns"
// Usage: editors_layout_probe PAGE_FILE WIDTH HEIGHT
#include <QAction>
#include <QApplication>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "inspector/cell_editor.h"
#include "inspector/dialogs/dialog_services.h"
#include "inspector/dialogs/fields_dialog.h"
#include "inspector/dialogs/grid_columns_dialog.h"
#include "inspector/dialogs/qt_property_dialogs.h"
#include "inspector/object_combo.h"
#include "inspector/property_editors.h"
#include "inspector/property_form.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/properties/property_grid.h"

namespace {

using namespace mardelle;

class QuietDesigner : public InspectorDesigner {
 public:
  std::string PageNames() override { return {}; }
  void SelectObjectByName(const std::string&) override {}
  void ShowError(const std::string& message) override {
    std::fprintf(stderr, "editors_layout_probe: %s\n", message.c_str());
  }
};

void Print(const std::string& what, const QWidget& window, const QWidget& w) {
  QPoint p = w.mapTo(&window, w.rect().center());
  std::printf("%s %d %d\n", what.c_str(), p.x(), p.y());
}

std::string Underscored(QString text) { return text.replace(' ', '_').toStdString(); }

void PrintToolButtons(const char* what, QDialog& dialog) {
  dialog.show();
  QApplication::processEvents();
  auto* bar = dialog.findChild<QToolBar*>();
  if (!bar) return;
  for (QAction* action : bar->actions()) {
    QWidget* button = bar->widgetForAction(action);
    if (action->isSeparator() || !button || !button->isVisible()) continue;
    Print(std::string(what) + " " + Underscored(action->objectName()), dialog, *button);
  }
  dialog.hide();
}

// Every row of every object of the page, as the inspector shows them.
void PrintRows(TPropertyForm& form, TMainWebForm& page) {
  form.LoadObjectList(&page);
  Print("list", form, *form.ObjectList());
  QTableWidget* grid = form.Grid();
  for (int i = 0; i < page.ComponentCount(); ++i) {
    Component* object = page.Components(i);
    form.ShowObject(object);
    QApplication::processEvents();
    const PropertyGrid& rows = form.Rows();
    for (int r = 0; r < rows.RowCount() && r < grid->rowCount(); ++r) {
      QRect cell = grid->visualItemRect(grid->item(r, 1));
      if (cell.bottom() >= grid->viewport()->height()) continue;  // would need scrolling
      const std::string what = object->Name() + " " + rows.Row(r).Name;
      QPoint centre = grid->viewport()->mapTo(&form, cell.center());
      std::printf("cell %s %d %d\n", what.c_str(), centre.x(), centre.y());
      grid->setCurrentCell(r, 1);
      QApplication::processEvents();
      if (CellEditor* editor = form.Editor(); editor && editor->EditButton())
        Print("button " + what, form, *editor->EditButton());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: editors_layout_probe PAGE_FILE WIDTH HEIGHT\n");
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Mardelle");
  TMainWebForm page;
  if (!page.LoadPageFile(argv[1])) {
    std::fprintf(stderr, "editors_layout_probe: cannot read %s\n", argv[1]);
    return 1;
  }
  QuietDesigner designer;
  QtPropertyEditors editors;
  QtDialogServices services;
  QtPropertyDialogs dialogs(&page, services);
  TPropertyForm form(&page, designer, editors, &dialogs, QCoreApplication::applicationDirPath().toStdString());
  form.show();
  form.resize(std::atoi(argv[2]), std::atoi(argv[3]));
  QApplication::processEvents();
  PrintRows(form, page);

  for (int i = 0; i < page.ComponentCount(); ++i) {
    if (auto* table = dynamic_cast<WebTable*>(page.Components(i))) {
      FieldsDialog fields(&page, *table, services);
      PrintToolButtons("fields", fields);
    } else if (auto* grid = dynamic_cast<WebDBGrid*>(page.Components(i))) {
      GridColumnsDialog columns(&page, *grid, services);
      PrintToolButtons("columns", columns);
    }
  }
  return 0;
}
