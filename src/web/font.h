#pragma once
#include <cstdint>
#include <string>

#include "web/color.h"

namespace mardelle {

// Font style bits: bold, italic, underline, strike-out.
enum : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A control's font as the page stores it.
class TIWFont {
 public:
  int32_t Color() const { return color_; }
  void SetColor(int32_t c) { color_ = c; }
  const std::string& FontName() const { return fontName_; }
  void SetFontName(const std::string& n) { fontName_ = n; }
  int32_t Size() const { return size_; }
  void SetSize(int32_t s) { size_ = s; }
  uint8_t Style() const { return style_; }
  void SetStyle(uint8_t s) { style_ = s & 0x0F; }

  std::string CSSStyle;  // a style sheet class name that replaces the font
  bool Enabled = true;

  bool operator==(const TIWFont&) const = default;

 private:
  int32_t color_ = clNone;
  std::string fontName_;
  int32_t size_ = 0;  // 0: the browser's size
  uint8_t style_ = 0;
};

}  // namespace mardelle
