#pragma once
// The colours the designer draws with, on the surface picture and in the
// inspector's cells: fixed named colours and the framework's colour values,
// system colours taken from the same table the HTML renderer uses.
#include <QColor>
#include <cstdint>

namespace mardelle {

inline const QColor kWhite{255, 255, 255};
inline const QColor kBlack{0, 0, 0};
inline const QColor kGray{128, 128, 128};
inline const QColor kSilver{192, 192, 192};
inline const QColor kGridColor{240, 240, 240};
inline const QColor kScrollBarColor{230, 230, 230};

// System colour values (0xFF0000nn).
constexpr int32_t clWindow = static_cast<int32_t>(0xFF000005u);
constexpr int32_t clWindowText = static_cast<int32_t>(0xFF000008u);
constexpr int32_t clBtnFace = static_cast<int32_t>(0xFF00000Fu);

// The colour a framework value names, or fallback for clNone and for a value
// that names no colour.
QColor SurfaceColor(int32_t color, const QColor& fallback);
// A system colour value (clWindow, clWindowText, clBtnFace).
QColor SystemSurfaceColor(int32_t color);

}  // namespace mardelle
