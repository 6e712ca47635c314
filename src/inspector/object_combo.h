#pragma once
// The inspector's list of the page's objects: each item drawn as its name in
// bold and its type in grey, right-aligned.
#include <QComboBox>
#include <QStyledItemDelegate>

namespace mardelle {

// Draws one item (name part, code 1, type part) into rect.
void DrawObjectItem(QPainter& painter, const QRect& rect, const QString& item, const QFont& font,
                    const QPalette& palette, bool selected);

class ObjectItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ObjectCombo : public QComboBox {
 public:
  explicit ObjectCombo(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace mardelle
