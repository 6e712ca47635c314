// The objects' block through the system clipboard of a running application.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "designer/editing/system_object_clipboard.h"

namespace mardelle {
namespace {

TEST(SystemObjectClipboard, CarriesTheBlockUnderItsMimeType) {
  SystemObjectClipboard clipboard;
  std::string block("\x03\x00\x00\x00" "a\0b", 7);
  clipboard.SetBlock(block);
  EXPECT_EQ(clipboard.Block(), block);
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-mardelle-objects"));
}

TEST(SystemObjectClipboard, OtherContentIsNoBlock) {
  QGuiApplication::clipboard()->setText("Label1");
  SystemObjectClipboard clipboard;
  EXPECT_FALSE(clipboard.Block());
}

}  // namespace
}  // namespace mardelle

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
