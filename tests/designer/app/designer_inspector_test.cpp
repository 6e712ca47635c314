// The object inspector beside the designer: shown by its command, in step
// with the opened page and the selection, and selecting through its list.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "designer/app/designer_desk.h"
#include "designer/app/inspector_link.h"
#include "designer/app/surface_widget.h"
#include "inspector/cell_editor.h"
#include "inspector/object_combo.h"
#include "model/main_web_form.h"
#include "model/properties/property_wrapper.h"
#include "web/control.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

// The window of a program folder with one page, the inspector linked to it
// before the window is shown.
struct Desk : DesignerDesk<> {
  std::unique_ptr<MainWindow> window;
  InspectorLink* link = nullptr;

  explicit Desk(std::function<void()> startPrompt = {}) : DesignerDesk({{"Home", "Home"}}) {
    window = std::make_unique<MainWindow>(context, prompts, urls, app.Path());
    link = new InspectorLink(*window, prompts);
    window->SetStartPrompt(std::move(startPrompt));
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
  void theInspectorAppearsAtItsPlaceAfterTheStartPrompt() {
    bool shownDuringPrompt = true;
    Desk* started = nullptr;
    Desk desk([&] { shownDuringPrompt = started ? started->Form().isVisible() : false; });
    started = &desk;
    QVERIFY(!shownDuringPrompt);
    QVERIFY(desk.Form().isVisible());
    QCOMPARE(desk.Form().pos(), QPoint(6, 108));
    QCOMPARE(desk.Form().ObjectList()->count(), 1);
    QVERIFY(desk.prompts.shown.empty());
  }

  // Whatever the dialog's parent, the inspector gives up staying on top
  // while it runs, and takes it back afterwards.
  void aModalDialogIsNeverCoveredByTheInspector_data() {
    QTest::addColumn<int>("parent");
    QTest::newRow("the main window") << 0;
    QTest::newRow("the inspector") << 1;
    QTest::newRow("no parent") << 2;
  }
  void aModalDialogIsNeverCoveredByTheInspector() {
    QFETCH(int, parent);
    Desk desk;
    QWindow* inspector = desk.Form().windowHandle();
    QVERIFY(inspector);
    QVERIFY(inspector->flags().testFlag(Qt::WindowStaysOnTopHint));
    QWidget* owner = parent == 0 ? static_cast<QWidget*>(desk.window.get()) : parent == 1 ? &desk.Form() : nullptr;
    QMessageBox box(QMessageBox::Question, "Confirm", "Save Changes to file?", QMessageBox::Yes | QMessageBox::No,
                    owner);
    bool seen = false, onTopDuring = true, shownDuring = false;
    QTimer::singleShot(0, &box, [&] {
      seen = QApplication::activeModalWidget() == &box;
      onTopDuring = inspector->flags().testFlag(Qt::WindowStaysOnTopHint) ||
                    desk.Form().windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      shownDuring = desk.Form().isVisible();
      box.done(QMessageBox::No);
    });
    box.exec();
    QVERIFY(seen);
    QVERIFY(!onTopDuring);
    QVERIFY(shownDuring);
    QVERIFY(inspector->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(desk.Form().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(desk.Form().isVisible());
  }

  void commandShowsTheInspectorOnTheOpenedPage() {
    Desk desk;
    desk.Form().hide();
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
    QVERIFY(desk.window->Page().Modified());
  }

  // The status bar names the page by its title, and follows a title typed
  // into the inspector; a title of megabytes shows its start only.
  void theStatusBarFollowsATitleEdit() {
    Desk desk;
    QCOMPARE(desk.window->StatusPanel(2)->text(), QString(" Home"));
    desk.Form().ObjectList()->activated(0);
    QCOMPARE(desk.Shown(), std::string(""));
    desk.Form().Grid()->setCurrentCell(RowNamed(desk.Form(), "Title"), 1);
    QLineEdit* line = desk.Form().Editor()->Line();
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, "Orders to ship");
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(desk.window->Page().Title, std::string("Orders to ship"));
    QCOMPARE(desk.window->StatusPanel(2)->text(), QString(" Orders to ship"));

    desk.window->Page().Title = std::string(size_t{4} << 20, 'W');
    desk.window->Page().Edited(PageChange::Edit(page_change::kTitle));
    const QString shown = desk.window->StatusPanel(2)->text();
    QVERIFY(shown.startsWith(" WWWW"));
    QVERIFY(shown.size() < 2048);
  }

  void doubleClickOpensTheInspector() {
    Desk desk;
    desk.window->Palette()->button(4)->click();
    QTest::mouseClick(desk.window->Surface(), Qt::LeftButton, Qt::NoModifier, {40, 40});
    desk.Form().hide();
    QVERIFY(!desk.Form().isVisible());
    QTest::mouseDClick(desk.window->Surface(), Qt::LeftButton, Qt::NoModifier, {45, 45});
    QVERIFY(desk.Form().isVisible());
    QCOMPARE(desk.Shown(), std::string("WebEdit"));
  }
};

QTEST_MAIN(DesignerInspectorTest)
#include "designer_inspector_test.moc"
