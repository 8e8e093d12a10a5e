/*
 * Turns a result row into a key and a typed value, checking the storage class of a column before
 * its content is used. ReadPrefRow picks the check for the value by the row's type tag. On false,
 * value is untouched, but key may already be set.
 */
#include "engine/store/pref_row.h"

#include <bit>
#include <climits>
#include <cstdint>

namespace engine {

std::string_view ColumnBytes(sqlite3_stmt* statement, int column) {
  // Blob first, then the size: asking in this order never converts the value.
  const void* data = sqlite3_column_blob(statement, column);
  const int size = sqlite3_column_bytes(statement, column);
  if (!data || size <= 0) return {};
  return {static_cast<const char*>(data), static_cast<size_t>(size)};
}

namespace {

bool IsTextColumn(sqlite3_stmt* statement, int column) {
  const int kind = sqlite3_column_type(statement, column);
  return kind == SQLITE_TEXT || kind == SQLITE_BLOB;
}

}  // namespace

bool ReadPrefRow(sqlite3_stmt* select, std::string_view& key, PrefValue& value) {
  if (!IsTextColumn(select, 0) || sqlite3_column_type(select, 1) != SQLITE_INTEGER) return false;
  key = ColumnBytes(select, 0);
  const sqlite3_int64 type = sqlite3_column_int64(select, 1);
  const int valueKind = sqlite3_column_type(select, 2);
  const sqlite3_int64 number = sqlite3_column_int64(select, 2);
  // The tag stays 64 bits wide, so 4294967296 is refused; cut to 32 bits it would become 0 and
  // pass for Int.
  switch (type) {
    case static_cast<int>(PrefType::Int):
      if (valueKind != SQLITE_INTEGER || number < INT_MIN || number > INT_MAX) return false;
      value = static_cast<int>(number);
      return true;
    case static_cast<int>(PrefType::Float):
      // A float is stored as its 32 bits in an unsigned number: 1.0f is 1065353216. A negative
      // number or one that needs more bits is no such pattern.
      if (valueKind != SQLITE_INTEGER || number < 0 || number > UINT32_MAX) return false;
      value = std::bit_cast<float>(static_cast<uint32_t>(number));
      return true;
    case static_cast<int>(PrefType::String):
      if (!IsTextColumn(select, 2)) return false;
      value = std::string(ColumnBytes(select, 2));
      return true;
    default:
      return false;
  }
}

}  // namespace engine
