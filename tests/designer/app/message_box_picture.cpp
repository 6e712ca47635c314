// Writes the picture of the designer's message box for a text, as the box
// shows on the display it runs on, for a run to compare with the box the
// designer showed: the same picture means the same words.
// Usage: message_box_picture OUT.png information|warning|error CAPTION TEXT
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>

#include "designer/app/qt_user_prompts.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s OUT.png information|warning|error CAPTION TEXT\n", argv[0]);
    return 2;
  }
  const std::string kind = argv[2];
  const mardelle::PromptIcon icon = kind == "warning" ? mardelle::PromptIcon::Warning
                                    : kind == "error" ? mardelle::PromptIcon::Error
                                                      : mardelle::PromptIcon::Information;
  bool saved = false;
  QTimer::singleShot(500, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      saved = box->grab().save(QString::fromLocal8Bit(argv[1]));
      box->close();
    }
  });
  mardelle::QtUserPrompts prompts;
  prompts.Tell(argv[4], argv[3], icon);
  return saved ? 0 : 1;
}
