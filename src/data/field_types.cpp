#include "data/field_types.h"

namespace mardelle {

namespace {
const char* const kNames[] = {
    "Unknown", "String", "Smallint", "Integer", "Word", "Boolean", "Float", "Currency",
    "BCD", "Date", "Time", "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo",
    "Graphic", "FmtMemo", "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor", "FixedChar",
    "WideString", "Largeint", "ADT", "Array", "Reference", "DataSet", "OraBlob", "OraClob",
    "Variant", "Interface", "IDispatch", "Guid", "TimeStamp", "FMTBcd"};
}

bool FieldTypeHasClass(uint8_t type) {
  return type != 0 && !(type >= 18 && type <= 23) && type <= kLastFieldType;
}

std::string FieldTypeName(uint8_t type) { return type <= kLastFieldType ? kNames[type] : ""; }

ValueClass ValueClassOf(uint8_t type) {
  switch (static_cast<FieldType>(type)) {
    case FieldType::Smallint: case FieldType::Integer: case FieldType::Word:
    case FieldType::AutoInc: case FieldType::Largeint:
      return ValueClass::Integer;
    case FieldType::Boolean: return ValueClass::Boolean;
    case FieldType::Float: return ValueClass::Float;
    case FieldType::Currency: return ValueClass::Currency;
    case FieldType::BCD: case FieldType::FMTBcd: return ValueClass::Decimal;
    case FieldType::Date: return ValueClass::Date;
    case FieldType::Time: return ValueClass::Time;
    case FieldType::DateTime: case FieldType::TimeStamp: return ValueClass::DateTime;
    case FieldType::Bytes: case FieldType::VarBytes: case FieldType::Blob:
    case FieldType::Graphic: case FieldType::OraBlob: case FieldType::TypedBinary:
      return ValueClass::Bytes;
    default: return ValueClass::Text;
  }
}

}  // namespace mardelle
