#include "qt_shared/qt_colors.h"

#include "web/color.h"

namespace mardelle {

QColor SurfaceColor(int32_t color, const QColor& fallback) {
  std::optional<uint32_t> rgb = ColorToRgb(color);
  if (!rgb) return fallback;
  return QColor(static_cast<int>(*rgb & 0xFF), static_cast<int>((*rgb >> 8) & 0xFF),
                static_cast<int>((*rgb >> 16) & 0xFF));
}

QColor SystemSurfaceColor(int32_t color) { return SurfaceColor(color, kBlack); }

}  // namespace mardelle
