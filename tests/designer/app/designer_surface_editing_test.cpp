// The surface in the real window: palette clicks place objects, the mouse
// moves and selects them, the popup menu follows the release, and copy and
// paste carry objects to another page through the clipboard.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QMenu>
#include <QtTest>

#include "designer/app/designer_desk.h"
#include "designer/app/rubber_band_overlay.h"
#include "designer/app/surface_widget.h"
#include "model/main_web_form.h"
#include "web/control.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

using Desk = DesignerDesk<>;

TIWControl* ControlNamed(MainWindow& w, const char* name) {
  return dynamic_cast<TIWControl*>(w.Page().FindComponentExact(name));
}

void PlaceFromPalette(MainWindow& w, int code, QPoint at) {
  w.Palette()->button(code)->click();
  QTest::mouseClick(w.Surface(), Qt::LeftButton, Qt::NoModifier, at);
}

int IndexOfPage(MainWindow& w, const std::string& name) {
  const auto& pages = w.Pages().Pages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].Name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

class SurfaceEditingTest : public QObject {
  Q_OBJECT
 private slots:
  void paletteClicksPlaceObjectsAndTheMouseMovesThem() {
    Desk desk;
    auto w = desk.Start();
    PlaceFromPalette(*w, 1, {40, 40});
    PlaceFromPalette(*w, 4, {40, 100});
    TIWControl* label = ControlNamed(*w, "Label1");
    TIWControl* edit = ControlNamed(*w, "Edit1");
    QVERIFY(label && edit);
    QCOMPARE(label->Left, 40);
    QCOMPARE(edit->Top, 100);
    QCOMPARE(w->PaletteTag(), 0);  // back on "Select"
    QCOMPARE(label->Tag(), 0);     // the release left the edit alone selected
    QCOMPARE(edit->Tag(), 1);
    QVERIFY(w->Page().Modified());

    // Drag the edit by its body.
    QTest::mousePress(w->Surface(), Qt::LeftButton, Qt::NoModifier, {50, 105});
    QTest::mouseMove(w->Surface(), {90, 125});
    QTest::mouseRelease(w->Surface(), Qt::LeftButton, Qt::NoModifier, {90, 125});
    QCOMPARE(edit->Left, 80);
    QCOMPARE(edit->Top, 120);

    // A band over both selects them; it shows only while it is dragged.
    QTest::mousePress(w->Surface(), Qt::LeftButton, Qt::NoModifier, {20, 20});
    QTest::mouseMove(w->Surface(), {100, 130});
    auto* overlay = w->Surface()->findChild<RubberBandOverlay*>();
    QVERIFY(overlay && overlay->Band());
    QCOMPARE(*overlay->Band(), QRect(QPoint(20, 20), QPoint(100, 130)));
    QTest::mouseRelease(w->Surface(), Qt::LeftButton, Qt::NoModifier, {100, 130});
    QVERIFY(!overlay->Band());
    QCOMPARE(label->Tag(), 1);
    QCOMPARE(edit->Tag(), 1);

    // Ctrl+Right moves the selection by one pixel.
    QTest::keyClick(w->Surface(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(label->Left, 41);
    QCOMPARE(edit->Left, 81);
  }

  void rightClickSelectsThenOpensThePopup() {
    Desk desk;
    auto w = desk.Start();
    PlaceFromPalette(*w, 1, {40, 40});
    PlaceFromPalette(*w, 6, {200, 40});
    TIWControl* label = ControlNamed(*w, "Label1");
    QCOMPARE(label->Tag(), 0);
    QTest::mouseClick(w->Surface(), Qt::RightButton, Qt::NoModifier, {45, 45});
    QCOMPARE(label->Tag(), 1);
    QCOMPARE(ControlNamed(*w, "Button1")->Tag(), 0);
    QTRY_VERIFY(w->SurfaceMenu()->isVisible());
    w->SurfaceMenu()->close();
  }

  void copiedObjectsArePastedIntoAnotherPage() {
    Desk desk;
    auto w = desk.Start();
    PlaceFromPalette(*w, 1, {40, 40});
    PlaceFromPalette(*w, 4, {40, 100});
    PlaceFromPalette(*w, 6, {200, 40});
    w->Run(Command::SelectAll);
    QTest::mouseClick(w->Surface(), Qt::LeftButton, Qt::ControlModifier, {210, 50});  // Button1 out
    w->Run(Command::Copy);
    w->Run(Command::SavePage);
    w->Pages().Choose(IndexOfPage(*w, "Orders"));
    QCOMPARE(w->Page().Title, std::string("Orders"));
    w->Run(Command::Paste);
    w->Run(Command::SavePage);
    QVERIFY(desk.prompts.shown.empty());

    TMainWebForm home, orders;
    QVERIFY(home.LoadPageFile(desk.app.File("Pages/Home.pag")));
    QVERIFY(orders.LoadPageFile(desk.app.File("Pages/Orders.pag")));
    QCOMPARE(home.ComponentCount(), 3);
    QCOMPARE(orders.ComponentCount(), 2);
    const char* names[] = {"Label1", "Edit1"};
    for (int i = 0; i < 2; ++i) {
      auto* pasted = dynamic_cast<TIWControl*>(orders.Components(i));
      auto* copied = dynamic_cast<TIWControl*>(home.Components(i));
      QVERIFY(pasted && copied);
      QCOMPARE(pasted->Name(), std::string(names[i]));
      QCOMPARE(pasted->Left, copied->Left);
      QCOMPARE(pasted->Top, copied->Top);
      QCOMPARE(pasted->Tag(), 1);
    }
  }
};

QTEST_MAIN(SurfaceEditingTest)
#include "designer_surface_editing_test.moc"
