#pragma once
// Text far longer than the surface is wide: laying out a string costs time
// and memory in proportion to its length, so only the part that can show is
// laid out, and the width of the rest is estimated from its start.
#include <QFontMetrics>
#include <QString>
#include <cstdint>
#include <string_view>

namespace mardelle {

// Texts up to this many bytes are measured exactly.
constexpr size_t kExactTextBytes = 16384;
// No more than this is laid out for one text, wherever it starts.
constexpr size_t kLongestShownBytes = size_t{256} << 10;

// The text's start, at most bytes long, ending on a whole UTF-8 character.
std::string_view Utf8Prefix(std::string_view text, size_t bytes);

// What a cell or a one-line label shows of a text: laying out and eliding all
// of a text of megabytes takes a minute and gigabytes, so a longer text shows
// its first kLongestLabelBytes and an ellipsis.
constexpr size_t kLongestLabelBytes = 1024;
QString LabelText(std::string_view text);

// The advance width: exact up to kExactTextBytes, beyond that the width of
// the start scaled to the whole length.
int64_t TextAdvance(const QFontMetrics& metrics, std::string_view text);

// The start of a text drawn from startX that can reach a clip ending at
// clipRight, taking no character as narrower than half a pixel.
std::string_view ShownText(std::string_view text, int64_t startX, int64_t clipRight);

}  // namespace mardelle
