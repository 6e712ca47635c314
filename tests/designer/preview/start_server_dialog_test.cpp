#include "designer/preview/start_server_dialog.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace mardelle
