#include "designer/preview/start_server_dialog.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace mardelle {

namespace {

// What a title bar puts beside the title: the window's icon, its buttons and
// the window manager's padding.
constexpr int kTitleBarRoom = 160;

// The width a window needs for its whole title in a title bar.
int TitleWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

}  // namespace

// Wide enough that the window manager shows the whole title.
StartServerDialog::StartServerDialog(QWidget* parent, int tickMs) : QDialog(parent) {
  setWindowTitle("Mardelle - Start server");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* product = new QLabel("Mardelle");
  QFont big = product->font();
  big.setPixelSize(28);
  big.setBold(true);
  product->setFont(big);
  auto* maker = new QLabel("Quorvane");
  layout->addWidget(product);
  layout->addWidget(maker);
  layout->addWidget(new QLabel("Start Stand Alone server ?"));
  progress_ = new QProgressBar;
  progress_->setRange(0, StartPromptCountdown::kTicks);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  layout->addWidget(progress_);
  auto* buttons = new QHBoxLayout;
  auto* start = new QPushButton("Start server");
  auto* cancel = new QPushButton("Cancel");
  start->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(start);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  const QMargins margins = layout->contentsMargins();
  layout->addStrut(TitleWidth(windowTitle()) - margins.left() - margins.right());
  layout->setSizeConstraint(QLayout::SetFixedSize);

  timer_ = new QTimer(this);
  timer_->setInterval(tickMs);
  connect(timer_, &QTimer::timeout, this, &StartServerDialog::OnTick);
  connect(start, &QPushButton::clicked, this, [this] {
    result_ = true;
    accept();
  });
  // Cancel and Esc close without starting.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool StartServerDialog::Execute() {
  result_ = false;
  countdown_.Reset();
  progress_->setValue(0);
  timer_->start();
  exec();
  timer_->stop();
  return result_;
}

int StartServerDialog::Progress() const { return progress_->value(); }

void StartServerDialog::OnTick() {
  if (countdown_.Tick()) {
    timer_->stop();
    result_ = true;
    accept();
    return;
  }
  progress_->setValue(countdown_.Progress());
}

}  // namespace mardelle
