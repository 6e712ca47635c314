#include "qt_shared/qt_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace mardelle::qt {
namespace {

using namespace std::string_literals;

// Texts that must come back byte for byte, including ones with NUL bytes inside.
const std::string kTexts[] = {
    ""s, "plain"s, "caf\xC3\xA9 \xE2\x82\xAC"s, "a\0b"s, "\0lead"s, "trail\0"s, "x\0\xC3\xA9\0y"s,
};

TEST(QtStrings, RoundTripKeepsEveryByte) {
  for (const std::string& text : kTexts) {
    QString q = ToQString(text);
    EXPECT_EQ(ToStdString(q), text) << "length " << text.size();
  }
}

TEST(QtStrings, NulInsideTextIsKeptBothWays) {
  QString q = ToQString("a\0b"s);
  ASSERT_EQ(q.size(), 3);
  EXPECT_EQ(q.at(1), QChar(0));
  EXPECT_EQ(q.at(2), QChar('b'));

  QString fromQt = QStringLiteral("x") + QChar(0) + QString::fromUtf8("\xC3\xA9");
  EXPECT_EQ(ToStdString(fromQt), "x\0\xC3\xA9"s);
}

TEST(QtStrings, Utf8IsDecodedAsUtf8) {
  EXPECT_EQ(ToQString("caf\xC3\xA9"), QString(QStringLiteral("caf")) + QChar(0xE9));
}

}  // namespace
}  // namespace mardelle::qt
