#pragma once
// A database value: what a field or a parameter holds, with the conversions
// the pages need (display text, text typed into a control, comparison).
#include <cstdint>
#include <optional>
#include <string>

namespace mardelle {

class Variant {
 public:
  enum class Kind : uint8_t { Null, Boolean, Integer, Float, String, Bytes, Decimal, Date, Time, DateTime };

  Variant() = default;
  Variant(bool b) : kind_(Kind::Boolean) { u_.b = b; }
  Variant(int v) : Variant(static_cast<int64_t>(v)) {}
  Variant(int64_t v) : kind_(Kind::Integer) { u_.i = v; }
  Variant(double v) : kind_(Kind::Float) { u_.d = v; }
  Variant(const char* s) : kind_(Kind::String), str_(s) {}
  Variant(std::string s) : kind_(Kind::String), str_(std::move(s)) {}

  static Variant Null() { return Variant(); }
  static Variant FromBytes(std::string bytes);
  // Decimal text, checked and brought to the plain form ("-12.5", "0.0001").
  static Variant FromDecimal(const std::string& text);
  // Dates and times are days since 1899-12-30 with the time of day as fraction.
  static Variant FromDate(double days);
  static Variant FromTime(double dayFraction);
  static Variant FromDateTime(double value);

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsNumeric() const {
    return kind_ == Kind::Integer || kind_ == Kind::Float || kind_ == Kind::Decimal;
  }

  bool AsBool() const { return u_.b; }
  int64_t AsInt() const { return u_.i; }
  // Numbers (also decimals and dates) as a double.
  double AsDouble() const;
  // The raw bytes of a string, blob or decimal.
  const std::string& Bytes() const { return str_; }

  // Display text: "" for null, "True"/"False", ISO dates "YYYY-MM-DD HH:MM:SS".
  std::string ToText() const;

  // Same value: numbers compare by value across kinds, dates to the
  // millisecond, text and bytes byte for byte; null equals only null.
  bool Equals(const Variant& other) const;
  bool operator==(const Variant& o) const { return Equals(o); }

  // Text typed by a user turned into a value of the field type; nullopt when
  // it does not convert (or lies outside the range of a 16-bit type).
  static std::optional<Variant> TryFromText(const std::string& text, uint8_t fieldType);
  // This value as the field type holds it; nullopt when it does not convert.
  std::optional<Variant> TryConvertTo(uint8_t fieldType) const;

 private:
  Kind kind_ = Kind::Null;
  union {
    bool b;
    int64_t i;
    double d;
  } u_{};
  std::string str_;
};

// Calendar helpers over the day numbers used by Variant.
double EncodeDate(int year, int month, int day);
void DecodeDate(double value, int& year, int& month, int& day);
bool TryParseDate(const std::string& text, double& out);
bool TryParseTime(const std::string& text, double& out);
bool TryParseDateTime(const std::string& text, double& out);
std::string FormatDate(double value);
std::string FormatTime(double value);
std::string FormatDateTime(double value);

}  // namespace mardelle
