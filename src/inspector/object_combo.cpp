#include "inspector/object_combo.h"

#include <QPainter>
#include <QStylePainter>
#include <algorithm>

#include "inspector/object_list_items.h"

namespace mardelle {

namespace {

constexpr int kItemHeight = 16;
const QColor kTypeGrey(128, 128, 128);

}  // namespace

void DrawObjectItem(QPainter& painter, const QRect& rect, const QString& item, const QFont& font,
                    const QPalette& palette, bool selected) {
  const qsizetype at = item.indexOf(QChar(kItemSeparator));
  const QString name = at < 0 ? item : item.left(at);
  const QString type = at < 0 ? QString() : item.mid(at + 1);
  painter.save();
  painter.fillRect(rect, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics boldMetrics(bold), metrics(font);
  const int top = rect.top() + 1;
  painter.setFont(bold);
  painter.setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
  painter.drawText(rect.left() + 2, top + boldMetrics.ascent(), name);
  const int x = rect.left() + std::max(boldMetrics.horizontalAdvance(name) + 10,
                                       rect.width() - metrics.horizontalAdvance(type) - 10);
  painter.setFont(font);
  painter.setPen(selected ? palette.color(QPalette::Base) : kTypeGrey);
  painter.drawText(x, top + metrics.ascent(), type);
  painter.restore();
}

void ObjectItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  DrawObjectItem(*painter, option.rect, index.data().toString(), option.font, option.palette,
                 option.state & QStyle::State_Selected);
}

QSize ObjectItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
}

ObjectCombo::ObjectCombo(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new ObjectItemDelegate(this));
  setMaxVisibleItems(16);
}

void ObjectCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (currentIndex() < 0) return;
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  DrawObjectItem(painter, field, currentText(), font(), palette(), false);
}

}  // namespace mardelle
