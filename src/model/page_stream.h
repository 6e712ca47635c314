#pragma once
// The page stream's primitives: little-endian integers, bytes, counted
// strings, line lists, fonts and file references.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_lines.h"
#include "web/file_reference.h"
#include "web/font.h"

namespace mardelle {

class TIWAppForm;

// A page stream item that cannot be read or written.
class PageStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Appends items to its own byte buffer.
class PageWriter {
 public:
  // form: the page whose session hears of a failure (may be none).
  explicit PageWriter(const TIWAppForm* form = nullptr) : form_(form) {}

  const TIWAppForm* Form() const { return form_; }
  std::string Place() const { return "page being written at offset " + std::to_string(bytes_.size()); }
  const std::string& Bytes() const { return bytes_; }
  std::string TakeBytes() { return std::move(bytes_); }

  void WriteInt32(int32_t v);
  void WriteInt16(int16_t v);
  void WriteByte(uint8_t v);
  void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
  void WriteString(std::string_view s);
  void WriteText(const TextLines& lines);
  void WriteFont(const TIWFont& font);
  void WriteFileReference(const TIWFileReference& ref);

 private:
  const TIWAppForm* form_;
  std::string bytes_;
};

// Reads items from a bounded buffer; every failed read throws PageStreamError
// and nothing larger than the bytes left is ever allocated.
class PageReader {
 public:
  // source: the file the bytes came from, named when a read fails.
  explicit PageReader(std::string_view data, const TIWAppForm* form = nullptr, std::string source = {})
      : data_(data), form_(form), source_(std::move(source)) {}

  const TIWAppForm* Form() const { return form_; }
  size_t Position() const { return pos_; }
  // Where the next read starts: "<source> at offset <n>".
  std::string Place() const;
  size_t Left() const { return data_.size() - pos_; }

  int32_t ReadInt32();
  int16_t ReadInt16();
  uint8_t ReadByte();
  // A byte that must be 0 or 1.
  bool ReadBool();
  // A set byte whose bits must lie within mask.
  uint8_t ReadSet(uint8_t mask);
  // An enumeration's ordinal, at most last; what names the item in the error.
  uint8_t ReadOrdinal(uint8_t last, std::string_view what);
  template <class E>
  E ReadEnum(E last, std::string_view what) {
    return static_cast<E>(ReadOrdinal(static_cast<uint8_t>(last), what));
  }
  // A count of entries of at least minBytes each, never more than the bytes
  // left can hold; 0 for a count of 0 or less.
  int32_t ReadCount(size_t minBytes, std::string_view what);
  std::string ReadString();
  std::vector<std::string> ReadText();
  // The same item as a compact list, read in place.
  TextLines ReadLines();
  // Reads the whole record before it changes the font.
  void ReadFont(TIWFont& font);
  TIWFileReference ReadFileReference();

 private:
  std::string_view Take(size_t n);
  // A text item's bytes, its length checked against the bytes left.
  std::string_view TakeText();

  std::string_view data_;
  size_t pos_ = 0;
  const TIWAppForm* form_;
  std::string source_;
};

// One string item; false (reported as "Data IO Error") on failure or no stream.
bool WriteStreamString(PageWriter* stream, std::string_view text);
bool ReadStreamString(PageReader* stream, std::string& text);
// One font record; false at once when no stream is given.
bool WriteIWFont(PageWriter* stream, const TIWFont& font);
bool ReadIWFont(PageReader* stream, TIWFont& font);

}  // namespace mardelle
