#pragma once
// The fonts the designer draws text in, on the surface picture and in the
// inspector's font cells. Sizes are set in pixels from points at 96 dots per
// inch, so a picture does not depend on the screen it is shown on.
#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

#include "web/font.h"

namespace mardelle {

// A font with the colour its text is drawn in.
struct SurfaceFont {
  QFont font;
  QColor color;
  QString key;  // the font's identity, made once with it
};

// Points to pixels at 96 dots per inch, rounded.
int64_t PointsToPixels(int64_t points);

// The main window's font, set before each object is drawn: the reset face at
// 8 points, window text colour, no style.
const SurfaceFont& ResetSurfaceFont();

// An object's framework font over the reset font: colour, face (an empty
// face keeps the reset face), size and style. extraStyle adds style bits.
SurfaceFont ObjectSurfaceFont(const TIWFont& font, uint8_t extraStyle = 0);

}  // namespace mardelle
