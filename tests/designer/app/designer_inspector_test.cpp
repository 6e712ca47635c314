// The object inspector beside the designer: shown by its command, in step
// with the opened page and the selection, and selecting through its list.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include "designer/app/inspector_link.h"
#include "designer/app/main_window.h"
#include "designer/app/page_folder.h"
#include "designer/scripted_prompts.h"
#include "designer/app/surface_widget.h"
#include "designer/app/url_opener.h"
#include "inspector/cell_editor.h"
#include "inspector/object_combo.h"
#include "model/main_web_form.h"
#include "model/properties/property_wrapper.h"
#include "web/control.h"

using namespace mardelle;
using namespace mardelle::designer;
using namespace mardelle::designer::testing;

namespace {

class NoUrls : public UrlOpener {
 public:
  bool OpenAddress(const std::string&) override { return true; }
  bool OpenLocalFile(const std::string&) override { return true; }
};

struct Desk {
  PageFolder app;
  PageFolder system;
  ScriptedPrompts prompts;
  NoUrls urls;
  std::unique_ptr<MainWindow> window;
  InspectorLink* link = nullptr;

  Desk() {
    qputenv("MARDELLE_SYSTEM_DIR", QByteArray::fromStdString(system.Path()));
    QDir(QString::fromStdString(app.Path())).mkdir("Pages");
    app.AddPage("Pages/Home.pag", "Home");
    app.Write("Pages/DefaultPage.ini", "Home.pag\r\n");
    window = std::make_unique<MainWindow>(prompts, urls, app.Path());
    link = new InspectorLink(*window, prompts);
    link->Attach(window->Editing());
    window->FormShow();
  }
  TPropertyForm& Form() { return link->Form(); }
  std::string Shown() { return Form().Current() ? Form().Current()->ServedClassName() : "(none)"; }
};

int RowNamed(TPropertyForm& form, const QString& name) {
  for (int i = 0; i < form.Grid()->rowCount(); ++i)
    if (form.Grid()->item(i, 0)->text() == name) return i;
  return -1;
}

}  // namespace

class DesignerInspectorTest : public QObject {
  Q_OBJECT
 private slots:
  void commandShowsTheInspectorOnTheOpenedPage() {
    Desk desk;
    QVERIFY(!desk.Form().isVisible());
    desk.window->Run(Command::ObjectInspector);
    QVERIFY(desk.Form().isVisible());
    QCOMPARE(desk.Form().windowTitle(), QString("Object Inspector"));
    QCOMPARE(desk.Form().ObjectList()->count(), 1);
    QVERIFY(RowNamed(desk.Form(), "Title") >= 0);
    QVERIFY(desk.prompts.shown.empty());
  }

  void placingSelectingAndTheListAgree() {
    Desk desk;
    desk.window->Palette()->button(4)->click();
    QTest::mouseClick(desk.window->Surface(), Qt::LeftButton, Qt::NoModifier, {40, 40});
    auto* edit = dynamic_cast<TIWControl*>(desk.window->Page().FindComponentExact("Edit1"));
    QVERIFY(edit);
    QCOMPARE(desk.Form().ObjectList()->count(), 2);
    QCOMPARE(desk.Shown(), std::string("WebEdit"));

    // The page's item in the list deselects the edit and shows the page.
    desk.Form().ObjectList()->activated(0);
    QCOMPARE(edit->Tag() & 1, 0);
    QCOMPARE(desk.Shown(), std::string(""));
    desk.Form().ObjectList()->activated(1);
    QCOMPARE(edit->Tag() & 1, 1);
    QCOMPARE(desk.Shown(), std::string("WebEdit"));

    // Typing a new width into the inspector moves it on the page.
    desk.Form().Grid()->setCurrentCell(RowNamed(desk.Form(), "Width"), 1);
    QLineEdit* line = desk.Form().Editor()->Line();
    line->selectAll();
    QTest::keyClicks(line, "150");
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(edit->Width, 150);
    QVERIFY(desk.window->Page().Modified);
  }

  void doubleClickOpensTheInspector() {
    Desk desk;
    desk.window->Palette()->button(4)->click();
    QTest::mouseClick(desk.window->Surface(), Qt::LeftButton, Qt::NoModifier, {40, 40});
    QVERIFY(!desk.Form().isVisible());
    QTest::mouseDClick(desk.window->Surface(), Qt::LeftButton, Qt::NoModifier, {45, 45});
    QVERIFY(desk.Form().isVisible());
    QCOMPARE(desk.Shown(), std::string("WebEdit"));
  }
};

QTEST_MAIN(DesignerInspectorTest)
#include "designer_inspector_test.moc"
