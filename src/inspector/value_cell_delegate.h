#pragma once
// Draws the value cells of colour rows (a swatch and the colour's name) and
// font rows (the face name in its own face, colour and style).
#include <QStyledItemDelegate>
#include <functional>

namespace mardelle {

struct TPropertyObject;

class ValueCellDelegate : public QStyledItemDelegate {
 public:
  // rowAt gives the property row behind a grid row, none when the grid is
  // being filled or the row lies outside the rows shown.
  using RowAt = std::function<const TPropertyObject*(int)>;
  ValueCellDelegate(RowAt rowAt, QObject* parent) : QStyledItemDelegate(parent), rowAt_(std::move(rowAt)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  RowAt rowAt_;
};

}  // namespace mardelle
