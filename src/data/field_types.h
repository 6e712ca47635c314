#pragma once
// Field types and the small enumerations that pages store as bytes; the
// ordinals are the stored values, so their order must never change.
#include <cstdint>
#include <string>

namespace mardelle {

enum class FieldType : uint8_t {
  Unknown = 0, String, Smallint, Integer, Word, Boolean, Float, Currency, BCD, Date,
  Time, DateTime, Bytes, VarBytes, AutoInc, Blob, Memo, Graphic, FmtMemo, ParadoxOle,
  DBaseOle, TypedBinary, Cursor, FixedChar, WideString, Largeint, ADT, Array, Reference,
  DataSet, OraBlob, OraClob, Variant, Interface, IDispatch, Guid, TimeStamp, FMTBcd
};
constexpr uint8_t kLastFieldType = 37;

// False for the types no field can be made of: Unknown, FmtMemo to FixedChar,
// and anything past the last type.
bool FieldTypeHasClass(uint8_t type);
// The type's name without prefix ("String", "FMTBcd"); empty past the last type.
std::string FieldTypeName(uint8_t type);

// How a value of the type is held and converted.
enum class ValueClass { Text, Integer, Boolean, Float, Currency, Decimal, Date, Time, DateTime, Bytes };
ValueClass ValueClassOf(uint8_t type);

enum class FieldKind : uint8_t { Data, Calculated, Lookup, InternalCalc, Aggregate };
enum class Alignment : uint8_t { LeftJustify, RightJustify, Center };
enum class AutoRefreshFlag : uint8_t { None, AutoInc, Default };
enum class ParameterDirection : uint8_t { Unknown, Input, Output, InputOutput, ReturnValue };
enum class CursorLocation : uint8_t { UseServer, UseClient };
enum class CursorType : uint8_t { Unspecified, OpenForwardOnly, Keyset, Dynamic, Static };
enum class LockType : uint8_t { Unspecified, ReadOnly, Pessimistic, Optimistic, BatchOptimistic };
enum class MarshalOption : uint8_t { MarshalAll, MarshalModifiedOnly };
enum class ConnectOption : uint8_t { ConnectUnspecified, AsyncConnect };
enum class IsolationLevel : uint8_t {
  Unspecified, Chaos, ReadUncommitted, Browse, CursorStability, ReadCommitted,
  RepeatableRead, Serializable, Isolated
};
enum class ConnectMode : uint8_t {
  Unknown, Read, Write, ReadWrite, ShareDenyRead, ShareDenyWrite, ShareExclusive, ShareDenyNone
};
// Sets are stored as bit masks: bit n for the n-th member.
namespace xact { constexpr uint8_t CommitRetaining = 1, AbortRetaining = 2; }
namespace execopt { constexpr uint8_t AsyncExecute = 1, AsyncFetch = 2, AsyncFetchNonBlocking = 4, ExecuteNoRecords = 8; }
namespace paramattr { constexpr uint8_t Signed = 1, Nullable = 2, Long = 4; }
namespace providerflag { constexpr uint8_t InUpdate = 1, InWhere = 2, InKey = 4, Hidden = 8; }

}  // namespace mardelle
