#include "inspector/value_cell_delegate.h"

#include <QPainter>

#include "model/properties/colour_names.h"
#include "model/properties/property_row.h"
#include "qt_shared/qt_colors.h"
#include "qt_shared/qt_fonts.h"
#include "qt_shared/qt_strings.h"
#include "web/font.h"

namespace mardelle {


void ValueCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const TPropertyObject* row = index.column() == 1 ? rowAt_(index.row()) : nullptr;
  if (!row || (row->Kind != pkColor && (row->Kind != pkFont || !row->Obj))) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QRect r = option.rect;
  painter->save();
  painter->fillRect(r, option.palette.color(QPalette::Base));
  painter->setPen(option.palette.color(QPalette::Text));
  const int baseline = r.top() + 2 + option.fontMetrics.ascent();
  if (row->Kind == pkColor) {
    painter->drawText(r.left() + 18, baseline, qt::ToQString(ColorToName(row->IntValue)));
    const QRect swatch(QPoint(r.left() + 2, r.top() + 2), QPoint(r.left() + 15, r.bottom() - 2));
    painter->fillRect(swatch, SurfaceColor(row->IntValue, option.palette.color(QPalette::Base)));
    painter->setPen(Qt::black);
    painter->drawRect(swatch);
  } else {
    // The row font's face, colour and style at the grid's own size.
    const SurfaceFont face = ObjectSurfaceFont(*row->Obj);
    QFont f = face.font;
    f.setPixelSize(QFontInfo(option.font).pixelSize());
    painter->setFont(f);
    painter->setPen(face.color);
    painter->drawText(r.left() + 2, r.top() + 2 + QFontMetrics(f).ascent(), qt::ToQString(row->Obj->FontName()));
  }
  painter->restore();
}

}  // namespace mardelle
