// After every command that changes the page's objects, each view shows the
// page as it now is: the inspector's values and object list, the status
// bars, the surface's picture, and the Modified flag.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/query.h"
#include "designer/app/designer_desk.h"
#include "designer/app/inspector_link.h"
#include "designer/app/surface_widget.h"
#include "designer/app/wizard_wiring.h"
#include "designer/app/wizard_desk.h"
#include "designer/painting/size_fitting.h"
#include "designer/painting/surface_painter.h"
#include "inspector/cell_editor.h"
#include "inspector/object_combo.h"
#include "inspector/object_list_items.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/properties/property_grid.h"
#include "model/properties/wrapper_table.h"
#include "web/control.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Two pages; on Home a label and an edit placed from the palette, the label
// alone selected and shown, and the page saved.
struct Desk : WizardDesk {
  Desk() {
    Place(1, {43, 45});
    Place(4, {200, 45});
    Click({50, 50});
    window->Run(Command::SavePage);
  }

  TMainWebForm& Page() { return window->Page(); }
  TPropertyForm& Form() { return link->Form(); }
  TIWControl& Control(const char* name) { return *dynamic_cast<TIWControl*>(Page().FindComponentExact(name)); }
  void Place(int code, QPoint at) {
    window->Palette()->button(code)->click();
    Click(at);
  }
  void Click(QPoint at) { QTest::mouseClick(window->Surface(), Qt::LeftButton, Qt::NoModifier, at); }
  void Key(Qt::Key key, Qt::KeyboardModifiers keys) { QTest::keyClick(window->Surface(), key, keys); }

  // A connection to a new database with one table, alone selected.
  WebDBConnection& Connection() {
    Place(38, {300, 200});
    Click({310, 210});
    auto* c = dynamic_cast<WebDBConnection*>(Page().FindComponentExact("DBConnection1"));
    system.Write("wizard.db", "");
    c->SetConnectionString("Provider=SQLite;Data Source=" + system.File("wizard.db"));
    // Around the designer, whose reads refuse every write.
    DbConnection setup;
    setup.SetConnectionString(c->ConnectionString());
    DbQuery q;
    q.SetConnection(&setup);
    q.SetSQLText("CREATE TABLE users (id INTEGER PRIMARY KEY, login VARCHAR(20), pwd VARCHAR(20))");
    q.ExecSQL();
    return *c;
  }

  // Chooses the object of that name in the inspector's object list.
  void Choose(const std::string& name) {
    for (int i = 0; i < Form().ObjectList()->count(); ++i)
      if (ItemNamePart(S(Form().ObjectList()->itemText(i))) == name) emit Form().ObjectList()->activated(i);
  }

  // Types a value into the inspector's row of that name and commits it.
  void Commit(const QString& row, const QString& value) {
    for (int i = 0; i < Form().Grid()->rowCount(); ++i)
      if (Form().Grid()->item(i, 0)->text() == row) Form().Grid()->setCurrentCell(i, 1);
    QLineEdit* line = Form().Editor()->Line();
    line->selectAll();
    QTest::keyClicks(line, value);
    QTest::keyClick(line, Qt::Key_Return);
  }
};

// The one place the views are compared with the page.
void CheckViews(Desk& d, const std::string& shown, bool modified, const std::string& title) {
  TMainWebForm& page = d.Page();
  TPropertyForm& form = d.Form();

  // The object list holds every object of the page, the count below it.
  std::vector<std::string> listed;
  for (int i = 0; i < form.ObjectList()->count(); ++i) listed.push_back(S(form.ObjectList()->itemText(i)));
  std::vector<std::string> expected = ObjectListItems(page);
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  QCOMPARE(listed, expected);
  QCOMPARE(form.StatusPanel(0)->text(), QString::number(expected.size()) + " Object(s)");

  // The inspector shows the object the command leaves shown, with the values
  // it holds now.
  QVERIFY(form.ObjectList()->currentIndex() >= 0);
  const std::string name = ItemNamePart(S(form.ObjectList()->currentText()));
  QCOMPARE(name, shown == "[Page]" ? ItemNamePart(PageItem()) : shown);
  Component* object = name == ItemNamePart(PageItem()) ? nullptr : page.FindComponentExact(name);
  QVERIFY(object || name == ItemNamePart(PageItem()));
  PropertyContext ctx{&page, nullptr, nullptr};
  PropertyWrappers wrappers(ctx);
  TPrp* fresh = object ? wrappers.Find(object->ClassName()) : wrappers.Page();
  QVERIFY(fresh);
  fresh->LoadProperties(object);
  QCOMPARE(form.Grid()->rowCount(), static_cast<int>(fresh->Properties().size()));
  for (int i = 0; i < form.Grid()->rowCount(); ++i) {
    const TPropertyObject& row = fresh->Properties()[static_cast<size_t>(i)];
    QCOMPARE(S(form.Grid()->item(i, 0)->text()), row.Name);
    QCOMPARE(S(form.Grid()->item(i, 1)->text()), PropertyGrid::CellText(row));
    QCOMPARE(S(form.StatusPanel(1)->text()), std::to_string(form.Grid()->rowCount()));
  }

  // The window's status bar names the open page; the surface shows it.
  QCOMPARE(d.window->StatusPanel(2)->text(), " " + Q(title));
  FitObjectSizes(page);
  SurfaceOptions options;
  options.displayGrid = d.window->GridShown();
  QVERIFY(d.window->Surface()->Picture() == PaintSurface(page, options));

  QCOMPARE(page.Modified(), modified);
}

struct CommandCase {
  const char* name;
  std::function<void(Desk&)> command;
  std::string shown;  // the object the inspector shows afterwards
  bool modified;
  std::string title = "Home";
};

std::vector<CommandCase> Cases() {
  return {
      {"Ctrl+Right", [](Desk& d) { d.Key(Qt::Key_Right, Qt::ControlModifier); }, "Label1", true},
      {"Shift+Down", [](Desk& d) { d.Key(Qt::Key_Down, Qt::ShiftModifier); }, "Label1", true},
      {"drag, the button still held",
       [](Desk& d) {
         QTest::mousePress(d.window->Surface(), Qt::LeftButton, Qt::NoModifier, {50, 50});
         QTest::mouseMove(d.window->Surface(), {70, 61});
       },
       "Label1", true},
      {"resize by the bottom right handle, the button still held",
       [](Desk& d) {
         TIWControl& label = d.Control("Label1");
         const QPoint corner(label.Left + label.Width - 1, label.Top + label.Height - 1);
         QTest::mousePress(d.window->Surface(), Qt::LeftButton, Qt::NoModifier, corner);
         QTest::mouseMove(d.window->Surface(), corner + QPoint(30, 12));
       },
       "Label1", true},
      {"Align To Grid", [](Desk& d) { d.window->Run(Command::AlignToGrid); }, "Label1", true},
      {"Bring To Front", [](Desk& d) { d.window->Run(Command::BringToFront); }, "Label1", true},
      {"Send To Back of the bottom object", [](Desk& d) { d.window->Run(Command::SendToBack); }, "Label1", false},
      {"Lock", [](Desk& d) { d.window->Run(Command::Lock); }, "Label1", true},
      {"Unlock",
       [](Desk& d) {
         d.window->Run(Command::Lock);
         d.window->Run(Command::SavePage);
         d.window->Run(Command::Unlock);
       },
       "Label1", true},
      {"Select All", [](Desk& d) { d.window->Run(Command::SelectAll); }, "Label1", false},
      // The click's release selects the new object alone.
      {"create from the palette", [](Desk& d) { d.Place(6, {100, 150}); }, "Button1", true},
      {"Copy, Paste",
       [](Desk& d) {
         d.window->Run(Command::Copy);
         d.window->Run(Command::Paste);
       },
       "Label2", true},
      {"Delete", [](Desk& d) { d.window->Run(Command::Delete); }, "[Page]", true},
      {"Data Wizard",
       [](Desk& d) {
         d.Connection();
         DataWizardChoices c;
         c.tableName = "users";
         c.fields = c.editableFields = c.gridFields = {"id", "login", "pwd"};
         d.wizards->data = c;
         d.window->Run(Command::DataWizard);
       },
       "[Page]", true},
      {"Login Wizard",
       [](Desk& d) {
         d.Connection();
         d.wizards->login = LoginWizardChoices{"users", "login", "pwd", "id", "", ""};
         d.window->Run(Command::LoginWizard);
       },
       "[Page]", true},
      {"an inspector commit", [](Desk& d) { d.Commit("Left", "77"); }, "Label1", true},
      {"a rename in the inspector", [](Desk& d) { d.Commit("Name", "Total"); }, "Total", true},
      {"a choice in the object list", [](Desk& d) { d.Choose("Edit1"); }, "Edit1", false},
      {"another page", [](Desk& d) { d.window->Pages().Choose(1); }, "[Page]", false, "Orders"},
  };
}

}  // namespace

class DesignerViewsFollowTest : public QObject {
  Q_OBJECT
 private slots:
  void everyViewShowsThePageAfterEachCommand_data() {
    QTest::addColumn<int>("index");
    const std::vector<CommandCase> cases = Cases();
    for (size_t i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name) << static_cast<int>(i);
  }
  void everyViewShowsThePageAfterEachCommand() {
    QFETCH(int, index);
    const CommandCase c = Cases()[static_cast<size_t>(index)];
    Desk desk;
    // Before the command, too.
    CheckViews(desk, "Label1", false, "Home");
    if (QTest::currentTestFailed()) return;
    c.command(desk);
    CheckViews(desk, c.shown, c.modified, c.title);
    if (QTest::currentTestFailed()) return;
    QVERIFY(desk.prompts.shown.empty());
  }

  // A rename and a choice in the object list reach the views as change
  // records of their own kinds, which is how the object list, the surface
  // and the status bars learn of them.
  void renameAndSelectionArriveAsChangeRecords() {
    Desk desk;
    struct Heard : DocumentListener {
      std::vector<PageChange> changes;
      void DocumentChanged(const PageChange& change) override { changes.push_back(change); }
    } heard;
    desk.window->Document().AddListener(&heard);

    desk.Commit("Name", "Total");
    QCOMPARE(heard.changes.size(), size_t{1});
    QVERIFY(heard.changes[0].Has(page_change::kRenamed));
    QVERIFY(heard.changes[0].modifies);
    QCOMPARE(heard.changes[0].objects, std::vector<std::string>{"Total"});
    CheckViews(desk, "Total", true, "Home");
    if (QTest::currentTestFailed()) return;

    heard.changes.clear();
    desk.Choose("Edit1");
    QCOMPARE(heard.changes.size(), size_t{1});
    QVERIFY(heard.changes[0].Has(page_change::kSelection) && heard.changes[0].Has(page_change::kSelectionShown));
    QVERIFY(!heard.changes[0].modifies);
    CheckViews(desk, "Edit1", true, "Home");
  }

  // Moved five times by the keys, the label's Left in the inspector is the
  // label's Left.
  void theInspectorFollowsRepeatedMoves() {
    Desk desk;
    for (int i = 0; i < 5; ++i) desk.Key(Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(desk.Control("Label1").Left, 48);
    CheckViews(desk, "Label1", true, "Home");
  }
};

QTEST_MAIN(DesignerViewsFollowTest)
#include "designer_views_follow_test.moc"
