#include "inspector/memo_editor.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "core/text_lines.h"
#include "inspector/memo_lines.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

TMemoForm::TMemoForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Memo Editor"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(441, 366);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* panel = new QWidget(this);
  panel->setFixedHeight(35);
  Button1 = new QPushButton(QStringLiteral("OK"), panel);
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Cancel"), panel);
  auto* buttons = new QHBoxLayout(panel);
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(Memo1, 1);
  outer->addWidget(panel);

  connect(Button1, &QPushButton::clicked, this, [this] {
    FResult = true;
    accept();
  });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TMemoForm::Load(const std::string& text) {
  QStringList lines;
  for (const std::string& line : SplitLines(text))
    lines << qt::ToQString(line);
  Memo1->setPlainText(lines.join(QLatin1Char('\n')));
  FResult = false;
}

bool TMemoForm::Answer(std::string& text) const {
  if (!FResult) return false;
  const std::string plain = qt::ToStdString(Memo1->toPlainText());
  std::optional<std::string> result = MemoResult(text, SplitLines(plain));
  if (!result) return false;
  text = std::move(*result);
  return true;
}

bool TMemoForm::Execute(std::string& text) {
  Load(text);
  exec();
  return Answer(text);
}

void TMemoForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Memo1->setFocus();
}

}  // namespace mardelle
