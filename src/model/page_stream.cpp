#include "model/page_stream.h"

#include <limits>

#include "core/text_lines.h"
#include "model/data_io_error.h"

namespace mardelle {

namespace {
constexpr uint8_t kFontStyleMask = fsBold | fsItalic | fsUnderline | fsStrikeOut;

[[noreturn]] void ShortRead(size_t pos) {
  throw PageStreamError("The page stream ends early at byte " + std::to_string(pos) + ".");
}
}  // namespace

void PageWriter::WriteInt32(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void PageWriter::WriteInt16(int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  bytes_.push_back(static_cast<char>(u & 0xFF));
  bytes_.push_back(static_cast<char>(u >> 8));
}

void PageWriter::WriteByte(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }

void PageWriter::WriteString(std::string_view s) {
  if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw PageStreamError("A text is too long for the page stream.");
  WriteInt32(static_cast<int32_t>(s.size()));
  bytes_.append(s);
}

// Written in place: a text of many megabytes is not copied whole first.
void PageWriter::WriteText(const TextLines& lines) {
  size_t size = lines.Text().size() + lines.size();
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw PageStreamError("A text is too long for the page stream.");
  WriteInt32(static_cast<int32_t>(size));
  bytes_.reserve(bytes_.size() + size);
  for (std::string_view line : lines) {
    bytes_.append(line);
    bytes_.append("\r\n");
  }
}

void PageWriter::WriteFont(const TIWFont& font) {
  WriteInt32(font.Color());
  WriteString(font.CSSStyle);
  WriteBool(font.Enabled);
  WriteString(font.FontName());
  WriteInt32(font.Size());
  WriteByte(font.Style());
}

void PageWriter::WriteFileReference(const TIWFileReference& ref) {
  WriteString(ref.Filename);
  WriteString(ref.URL);
}

std::string_view PageReader::Take(size_t n) {
  if (n > Left()) ShortRead(pos_);
  std::string_view out = data_.substr(pos_, n);
  pos_ += n;
  return out;
}

int32_t PageReader::ReadInt32() {
  std::string_view b = Take(4);
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(b[i]);
  return static_cast<int32_t>(u);
}

int16_t PageReader::ReadInt16() {
  std::string_view b = Take(2);
  uint16_t u = static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8));
  return static_cast<int16_t>(u);
}

uint8_t PageReader::ReadByte() { return static_cast<uint8_t>(Take(1)[0]); }

bool PageReader::ReadBool() {
  size_t at = pos_;
  uint8_t b = ReadByte();
  if (b > 1) throw PageStreamError("Byte " + std::to_string(at) + " is not a Boolean.");
  return b == 1;
}

uint8_t PageReader::ReadSet(uint8_t mask) {
  size_t at = pos_;
  uint8_t b = ReadByte();
  if (b & ~mask) throw PageStreamError("Byte " + std::to_string(at) + " holds an unknown set value.");
  return b;
}

uint8_t PageReader::ReadOrdinal(uint8_t last, std::string_view what) {
  uint8_t v = ReadByte();
  if (v > last)
    throw PageStreamError("The value " + std::to_string(v) + " of " + std::string(what) + " is out of range.");
  return v;
}

int32_t PageReader::ReadCount(size_t minBytes, std::string_view what) {
  size_t at = pos_;
  int32_t n = ReadInt32();
  if (n <= 0) return 0;  // no entries, as a loop up to the count reads none
  if (minBytes > 0 && static_cast<size_t>(n) > Left() / minBytes)
    throw PageStreamError("The " + std::string(what) + " count " + std::to_string(n) + " at byte " +
                          std::to_string(at) + " does not fit the stream.");
  return n;
}

std::string_view PageReader::TakeText() {
  size_t at = pos_;
  int32_t n = ReadInt32();
  // Checked before anything is allocated.
  if (n < 0 || static_cast<size_t>(n) > Left())
    throw PageStreamError("Bad text length " + std::to_string(n) + " at byte " + std::to_string(at) + ".");
  return Take(static_cast<size_t>(n));
}

std::string PageReader::ReadString() { return std::string(TakeText()); }

std::string PageReader::Place() const {
  return (source_.empty() ? std::string("page stream") : source_) + " at offset " + std::to_string(pos_);
}

std::vector<std::string> PageReader::ReadText() { return SplitLines(ReadString()); }

TextLines PageReader::ReadLines() { return TextLines::Parse(TakeText()); }

void PageReader::ReadFont(TIWFont& font) {
  int32_t color = ReadInt32();
  std::string css = ReadString();
  bool enabled = ReadBool();
  std::string name = ReadString();
  int32_t size = ReadInt32();
  uint8_t style = ReadSet(kFontStyleMask);
  font.SetColor(color);
  font.CSSStyle = std::move(css);
  font.Enabled = enabled;
  font.SetFontName(name);
  font.SetSize(size);
  font.SetStyle(style);
}

TIWFileReference PageReader::ReadFileReference() {
  TIWFileReference ref;
  ref.Filename = ReadString();
  ref.URL = ReadString();
  return ref;
}

namespace {
// Runs one item; a failure is reported once, here.
template <class Stream, class F>
bool Guarded(Stream* stream, F&& f) {
  if (!stream) return false;
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    ReportDataIOError(stream->Form(), stream->Place() + ": " + e.what());
    return false;
  }
}
}  // namespace

bool WriteStreamString(PageWriter* stream, std::string_view text) {
  return Guarded(stream, [&] { stream->WriteString(text); });
}

bool ReadStreamString(PageReader* stream, std::string& text) {
  return Guarded(stream, [&] { text = stream->ReadString(); });
}

bool WriteIWFont(PageWriter* stream, const TIWFont& font) {
  return Guarded(stream, [&] { stream->WriteFont(font); });
}

bool ReadIWFont(PageReader* stream, TIWFont& font) {
  return Guarded(stream, [&] { stream->ReadFont(font); });
}

}  // namespace mardelle
