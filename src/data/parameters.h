#pragma once
// Query parameters: derived from ":name" in the SQL text, filled from page
// controls, and always sent to the database bound, never spliced into SQL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/field_types.h"
#include "data/variant.h"

namespace mardelle {

class Parameter {
 public:
  explicit Parameter(std::string name = "") : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  uint8_t DataType() const { return dataType_; }
  void SetDataType(uint8_t t) { dataType_ = t; }
  ParameterDirection Direction() const { return direction_; }
  void SetDirection(ParameterDirection d) { direction_ = d; }
  uint8_t Attributes() const { return attributes_; }
  void SetAttributes(uint8_t a) { attributes_ = a; }
  uint8_t NumericScale() const { return numericScale_; }
  void SetNumericScale(uint8_t s) { numericScale_ = s; }
  uint8_t Precision() const { return precision_; }
  void SetPrecision(uint8_t p) { precision_ = p; }
  int32_t Size() const { return size_; }
  void SetSize(int32_t s) { size_ = s; }

  const Variant& Value() const { return value_; }
  void SetValue(const Variant& v) { value_ = v; }
  bool IsNull() const { return value_.IsNull(); }
  // Converts the text to the parameter's DataType; throws DataError when it
  // does not convert or lies outside a 16-bit type's range. An Unknown type
  // takes the text as it is.
  void SetAsText(const std::string& text);
  std::string AsString() const { return value_.ToText(); }

 private:
  std::string name_;
  uint8_t dataType_ = 0;
  ParameterDirection direction_ = ParameterDirection::Input;
  uint8_t attributes_ = 0;
  uint8_t numericScale_ = 0;
  uint8_t precision_ = 0;
  int32_t size_ = 0;
  Variant value_;
};

class Parameters {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  Parameter* Items(int index) const;
  // Case-insensitive; FindParam gives nullptr, ParamByName throws.
  Parameter* FindParam(const std::string& name) const;
  Parameter* ParamByName(const std::string& name) const;
  void Clear() { items_.clear(); }
  Parameter* CreateParameter(const std::string& name, uint8_t dataType, ParameterDirection direction,
                             int32_t size, const Variant& value);
  // Replaces the list by these names, keeping the settings and values of
  // parameters that stay.
  void Rebuild(const std::vector<std::string>& names);

 private:
  std::vector<std::unique_ptr<Parameter>> items_;
};

// One ":name" in an SQL text.
struct SqlParamRef {
  size_t pos = 0;  // of the ':'
  size_t length = 0;  // ':' and name
  std::string name;
};

// Finds ":name" parameters, skipping quoted strings and identifiers,
// dollar-quoted text, "--" and "/* */" comments, and "::" casts.
std::vector<SqlParamRef> FindSqlParameters(const std::string& sql);
// Distinct names in order of first appearance (letter case ignored).
std::vector<std::string> SqlParameterNames(const std::string& sql);

}  // namespace mardelle
