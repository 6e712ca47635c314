#include "designer/app/server_settings_dialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text_lines.h"
#include "designer/app/server_settings_edit.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

namespace {
// The memo holds plain line ends; the file gets CR LF when it is saved.
QString MemoText(const std::string& text) {
  QStringList lines;
  for (const std::string& line : SplitLines(text))
    lines << qt::ToQString(line);
  return lines.join('\n');
}
}  // namespace

ServerSettingsDialog::ServerSettingsDialog(ServerSettingsEdit& edit, std::function<std::string()> defaults,
                                           QWidget* parent)
    : QDialog(parent), edit_(edit), defaultText_(std::move(defaults)) {
  setWindowTitle("Server Settings");
  setModal(true);
  memo_ = new QPlainTextEdit(this);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ok_ = new QPushButton("OK", this);
  cancel_ = new QPushButton("Cancel", this);
  defaults_ = new QPushButton("Defalut", this);
  ok_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addWidget(defaults_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memo_, 1);
  layout->addLayout(buttons);
  resize(460, 360);
  connect(ok_, &QPushButton::clicked, this, [this] {
    edit_.OkPressed();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(defaults_, &QPushButton::clicked, this,
          [this] { memo_->setPlainText(MemoText(defaultText_())); });
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] { edit_.TextChanged(); });
}

void ServerSettingsDialog::LoadText() {
  std::string text = edit_.Load();
  QSignalBlocker block(memo_);
  memo_->setPlainText(MemoText(text));
}

std::string ServerSettingsDialog::Text() const { return qt::ToStdString(memo_->toPlainText()); }

bool ServerSettingsDialog::Execute() {
  LoadText();
  exec();
  return edit_.Finish(Text());
}

}  // namespace mardelle
