#include "inspector/cell_editor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace mardelle {

CellEditor::CellEditor(const Style& style, std::function<QStringList()> pickList, QWidget* parent)
    : QWidget(parent), pickList_(std::move(pickList)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (style.buttonOnly) {
    layout->addStretch();
  } else {
    line_ = new QLineEdit(this);
    line_->setFrame(false);
    line_->setReadOnly(style.readOnly);
    line_->installEventFilter(this);
    layout->addWidget(line_, 1);
    setFocusProxy(line_);
    connect(line_, &QLineEdit::textEdited, this, &CellEditor::Edited);
  }
  if (style.dropDown) {
    drop_ = new QToolButton(this);
    drop_->setArrowType(Qt::DownArrow);
    drop_->setFocusPolicy(Qt::NoFocus);
    drop_->setAutoRaise(false);
    layout->addWidget(drop_);
    connect(drop_, &QToolButton::clicked, this, &CellEditor::DropDown);
  }
  if (style.editButton) {
    dots_ = new QToolButton(this);
    dots_->setText(QStringLiteral("..."));
    dots_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(dots_);
    connect(dots_, &QToolButton::clicked, this, &CellEditor::EditButtonClicked);
  }
}

QString CellEditor::Text() const { return line_ ? line_->text() : QString(); }

void CellEditor::SetText(const QString& text) {
  if (line_ && line_->text() != text) line_->setText(text);
}

void CellEditor::Pick(const QString& text) {
  SetText(text);
  emit Edited(text);
}

void CellEditor::DropDown() {
  const QStringList items = pickList_ ? pickList_() : QStringList();
  if (items.isEmpty()) return;
  QMenu menu(this);
  for (const QString& item : items) {
    QAction* a = menu.addAction(item);
    if (item == Text()) menu.setActiveAction(a);
  }
  menu.setMinimumWidth(width());
  QAction* chosen = menu.exec(mapToGlobal(QPoint(0, height())));
  if (chosen) Pick(chosen->text());
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == line_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        emit Committed();
        return true;
      case Qt::Key_Up:
        emit Moved(-1);
        return true;
      case Qt::Key_Down:
        if (key->modifiers() & Qt::AltModifier) {
          if (drop_) DropDown();
        } else {
          emit Moved(1);
        }
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace mardelle
