#include "designer/preview/start_server_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTimer>

#include "designer/preview/qt_app.h"

namespace mardelle {
namespace {

TEST(StartServerDialog, WithoutAnAnswerStartsOnTheFiftiethTick) {
  test::QtApp();
  StartServerDialog dialog(nullptr, 1);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Progress(), 49);
}

TEST(StartServerDialog, CancelLeavesTheServerStopped) {
  test::QtApp();
  StartServerDialog dialog(nullptr, 1000);
  QTimer::singleShot(0, &dialog, [&] {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text() == "Cancel") b->click();
  });
  EXPECT_FALSE(dialog.Execute());
}

// The window manager cuts a title wider than its window ("Mard... erver"):
// beside the title, a common title bar's icon, three buttons and padding
// take 150 pixels.
TEST(StartServerDialog, IsWideEnoughForItsTitle) {
  test::QtApp();
  StartServerDialog dialog(nullptr, 1000);
  dialog.adjustSize();
  EXPECT_EQ(dialog.windowTitle(), "Mardelle - Start server");
  QFont bold = QApplication::font();
  bold.setBold(true);
  EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 150);
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a fixed border";
}

}  // namespace
}  // namespace mardelle
