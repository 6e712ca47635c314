#pragma once
// One application object for the tests that need Qt, without a display.
#include <QApplication>
#include <cstdlib>

namespace mardelle::test {

inline QApplication& QtApp() {
  static int argc = 1;
  static char name[] = "designer_tests";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

}  // namespace mardelle::test
