#include "inspector/colour_combo.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "inspector/colour_entries.h"
#include "qt_shared/qt_colors.h"
#include "qt_shared/qt_strings.h"
#include "web/color.h"

namespace mardelle {

namespace {

constexpr int kCustomIndex = 0;

QIcon Swatch(int32_t color) {
  QPixmap pixmap(14, 14);
  pixmap.fill(SurfaceColor(color, Qt::white));
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.drawRect(0, 0, 13, 13);
  if (color == clNone) p.drawLine(0, 13, 13, 0);
  return QIcon(pixmap);
}

}  // namespace

std::optional<int32_t> PickColourWithDialog(int32_t start) {
  QColor c = QColorDialog::getColor(SurfaceColor(start, Qt::white));
  if (!c.isValid()) return std::nullopt;
  return RgbColour(c.red(), c.green(), c.blue());
}

WebColorCombo::WebColorCombo(bool withExtended, QWidget* parent) : QComboBox(parent) {
  addItem(Swatch(0), QStringLiteral("Custom..."), 0);
  for (const ColorName& entry : ColourListEntries(withExtended))
    addItem(Swatch(entry.color), qt::ToQString(entry.name), entry.color);
  setMaxVisibleItems(16);
  connect(this, &QComboBox::activated, this, &WebColorCombo::Activated);
}

void WebColorCombo::SetColor(int32_t color) {
  for (int i = kCustomIndex + 1; i < count(); ++i)
    if (itemData(i).toInt() == color) {
      setCurrentIndex(i);
      last_ = i;
      return;
    }
  SetCustom(color);
}

int32_t WebColorCombo::Color() const { return currentData().toInt(); }

void WebColorCombo::SetCustom(int32_t color) {
  setItemData(kCustomIndex, color);
  setItemIcon(kCustomIndex, Swatch(color));
  setCurrentIndex(kCustomIndex);
  last_ = kCustomIndex;
}

bool WebColorCombo::PickCustom() {
  std::optional<int32_t> picked = picker_ ? picker_(Color()) : std::nullopt;
  if (!picked) return false;
  SetCustom(*picked);
  return true;
}

void WebColorCombo::Activated(int index) {
  if (index == kCustomIndex) {
    // The list already shows "Custom...": go back to the colour held before
    // asking, so a cancelled picker changes nothing.
    const int before = last_;
    setCurrentIndex(before);
    if (!PickCustom()) return;
  }
  last_ = currentIndex();
  emit ColorChosen();
}

}  // namespace mardelle
