#include "qt_shared/long_text.h"

#include <QString>
#include <algorithm>

#include "qt_shared/qt_strings.h"

namespace mardelle {

std::string_view Utf8Prefix(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text;
  // Back off over continuation bytes to the start of the cut character.
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

QString LabelText(std::string_view text) {
  if (text.size() <= kLongestLabelBytes) return qt::ToQString(text);
  return qt::ToQString(Utf8Prefix(text, kLongestLabelBytes)) + QChar(0x2026);
}

int64_t TextAdvance(const QFontMetrics& metrics, std::string_view text) {
  std::string_view start = Utf8Prefix(text, kExactTextBytes);
  int64_t width = metrics.horizontalAdvance(qt::ToQString(start));
  if (start.size() == text.size() || start.empty()) return width;
  return static_cast<int64_t>(static_cast<double>(width) * static_cast<double>(text.size()) /
                              static_cast<double>(start.size()));
}

std::string_view ShownText(std::string_view text, int64_t startX, int64_t clipRight) {
  int64_t span = clipRight - startX;
  if (span <= 0) return {};
  // Two characters a pixel, four bytes a character at most.
  int64_t bytes = std::min<int64_t>(8 * span + 64, static_cast<int64_t>(kLongestShownBytes));
  return Utf8Prefix(text, static_cast<size_t>(bytes));
}

}  // namespace mardelle
