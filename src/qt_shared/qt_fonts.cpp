#include "qt_shared/qt_fonts.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "core/component.h"
#include "qt_shared/qt_colors.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

namespace {

constexpr int64_t kResetPoints = 8;
// The framework's own default, used for a font that leaves its size to the browser.
constexpr int64_t kDefaultPoints = 10;
// An absurd size in a page still draws in reasonable time.
constexpr int64_t kLargestPixels = 1024;

// The face the system's fonts stand for on this platform.
QString SurfaceFace(const std::string& faceName) {
  if (SameTextNoCase(faceName, "MS Sans Serif")) return QStringLiteral("DejaVu Sans");
  return qt::ToQString(faceName);
}

QFont NewFont(const QString& face, int pixels, uint8_t style) {
  QFont f(face);
  f.setPixelSize(pixels);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setBold(style & fsBold);
  f.setItalic(style & fsItalic);
  f.setUnderline(style & fsUnderline);
  f.setStrikeOut(style & fsStrikeOut);
  return f;
}

// Fonts already made are kept: a font made anew each time drops its glyph
// cache with it, and drawing text then costs most of a repaint. A page uses
// few fonts; the cache starts over if one uses very many.
struct MadeFont {
  QFont font;
  QString key;
};

const MadeFont& MakeFont(const QString& face, int64_t pixels, uint8_t style) {
  using Key = std::tuple<QString, int, uint8_t>;
  thread_local std::map<Key, MadeFont> made;
  Key key{face, static_cast<int>(std::clamp<int64_t>(pixels, 1, kLargestPixels)), style};
  if (auto it = made.find(key); it != made.end()) return it->second;
  if (made.size() >= 256) made.clear();
  QFont f = NewFont(face, std::get<1>(key), style);
  QString fontKey = f.key();
  return made.emplace(key, MadeFont{std::move(f), std::move(fontKey)}).first->second;
}

SurfaceFont WithColor(const MadeFont& f, const QColor& color) { return {f.font, color, f.key}; }

}  // namespace

int64_t PointsToPixels(int64_t points) { return (points * 96 + 36) / 72; }

const SurfaceFont& ResetSurfaceFont() {
  static const SurfaceFont reset = WithColor(MakeFont(SurfaceFace("MS Sans Serif"), PointsToPixels(kResetPoints), 0),
                                             SystemSurfaceColor(clWindowText));
  return reset;
}

SurfaceFont ObjectSurfaceFont(const TIWFont& font, uint8_t extraStyle) {
  QString face = font.FontName().empty() ? ResetSurfaceFont().font.family() : SurfaceFace(font.FontName());
  int64_t points = font.Size() > 0 ? font.Size() : kDefaultPoints;
  // Text in no colour would not show at all; it takes the window text colour.
  return WithColor(MakeFont(face, PointsToPixels(points), static_cast<uint8_t>(font.Style() | extraStyle)),
                   SurfaceColor(font.Color(), ResetSurfaceFont().color));
}

}  // namespace mardelle
