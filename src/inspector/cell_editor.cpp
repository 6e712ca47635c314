#include "inspector/cell_editor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenu>
#include <QToolButton>

namespace mardelle {

namespace {

// A key that types text, not a command.
bool Typed(const QKeyEvent* key) {
  const QString text = key->text();
  return !text.isEmpty() && text.at(0).isPrint() &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

CellEditor::CellEditor(const Style& style, std::function<QStringList()> pickList, QWidget* parent)
    : QWidget(parent), style_(style), pickList_(std::move(pickList)) {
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
    connect(line_, &QLineEdit::textEdited, this, [this](const QString& text) {
      fresh_ = false;
      emit Edited(text);
    });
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
  if (!line_ || line_->text() == text) return;
  line_->setText(text);
  line_->selectAll();
  fresh_ = true;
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

void CellEditor::TypeChoice(const QString& key) {
  const QStringList items = pickList_ ? pickList_() : QStringList();
  const QString before = line_->text();
  // The letters typed so far stand before the completed rest, which is selected.
  const int typedEnd = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
  for (const QString& typed : {before.left(typedEnd) + key, key}) {
    for (const QString& item : items) {
      if (!item.startsWith(typed, Qt::CaseInsensitive)) continue;
      line_->setText(item);
      line_->setSelection(static_cast<int>(item.size()), static_cast<int>(typed.size() - item.size()));
      fresh_ = false;
      if (item != before) emit Edited(item);
      return;
    }
  }
}

bool CellEditor::TakeKey(QKeyEvent* key) {
  if (!Typed(key)) return false;
  if (style_.choices && line_) {
    TypeChoice(key->text());
  } else if (style_.readOnly || !line_) {
    if (style_.editButton) emit TypedForDialog(key->text());
  } else {
    return false;  // the line types it
  }
  return true;
}

bool CellEditor::LineEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      if (fresh_) line_->selectAll();
      return false;
    case QEvent::FocusOut:
      // Coming back to the cell selects its value again.
      fresh_ = true;
      clickTaken_ = false;
      return false;
    case QEvent::MouseButtonPress:
      if (fresh_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        line_->setFocus(Qt::MouseFocusReason);
        line_->selectAll();
        fresh_ = false;
        clickTaken_ = true;
        return true;
      }
      return false;
    case QEvent::MouseMove:
      return clickTaken_;
    case QEvent::MouseButtonRelease:
      if (!clickTaken_) return false;
      clickTaken_ = false;
      return true;
    default:
      return false;
  }
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == line_ && event->type() != QEvent::KeyPress) return LineEvent(event) || QWidget::eventFilter(watched, event);
  if (watched == line_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (TakeKey(key)) return true;
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        emit Committed();
        // The value stays selected: the next key replaces it.
        if (line_) {
          line_->selectAll();
          fresh_ = true;
        }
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
