#pragma once
// The question at start-up whether to start the preview server; without an
// answer it starts the server after 50 ticks.
#include <QDialog>

#include "designer/preview/start_prompt.h"

class QProgressBar;
class QTimer;

namespace mardelle {

class StartServerDialog : public QDialog {
  Q_OBJECT
 public:
  // tickMs: the countdown's tick, 100 ms for the user, shorter in tests.
  explicit StartServerDialog(QWidget* parent = nullptr, int tickMs = 100);
  // Shows the dialog modally; true when the server is to start.
  bool Execute();
  int Progress() const;

 private:
  void OnTick();

  StartPromptCountdown countdown_;
  QProgressBar* progress_;
  QTimer* timer_;
  bool result_ = false;
};

}  // namespace mardelle
