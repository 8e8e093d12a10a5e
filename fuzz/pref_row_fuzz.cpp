// The store's row reader: rows of any SQLite type and value (what a damaged or foreign preference file
// holds) are read or refused, never converted into something the store did not write. The input is
// cut into rows: a type byte per column, then a length-prefixed value.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/store/pref_row.h"
#include "fuzz/quiet_log.h"

namespace {

sqlite3* Database() {
  static sqlite3* db = [] {
    sqlite3* opened = nullptr;
    sqlite3_open(":memory:", &opened);
    // No column types: every column takes whatever is bound, as in a file written by another program.
    sqlite3_exec(opened, "CREATE TABLE prefs (key, type, value)", nullptr, nullptr, nullptr);
    return opened;
  }();
  return db;
}

// Binds column `index` from the input: the kind byte, then up to 255 bytes of value.
void BindColumn(sqlite3_stmt* insert, int index, std::string_view& in) {
  if (in.empty()) {
    sqlite3_bind_null(insert, index);
    return;
  }
  const auto kind = static_cast<uint8_t>(in[0]);
  in.remove_prefix(1);
  const size_t length = in.empty() ? 0 : std::min<size_t>(static_cast<uint8_t>(in[0]), in.size() - 1);
  const std::string_view bytes = in.empty() ? std::string_view() : in.substr(1, length);
  in.remove_prefix(in.empty() ? 0 : 1 + length);
  // Copied through a buffer: an empty value has no bytes to copy from.
  char raw[8] = {};
  std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof raw), raw);
  int64_t number = 0;
  std::memcpy(&number, raw, sizeof number);
  switch (kind % 5) {
    case 0:
      sqlite3_bind_null(insert, index);
      break;
    case 1:
      // Small numbers are the interesting ones: type tags 0 to 2 and ints near the edges.
      sqlite3_bind_int64(insert, index, kind & 0x80 ? number : number % 4);
      break;
    case 2: {
      double real = 0;
      std::memcpy(&real, raw, sizeof real);
      sqlite3_bind_double(insert, index, real);
      break;
    }
    case 3:
      sqlite3_bind_text(insert, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
      break;
    default:
      sqlite3_bind_blob(insert, index, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()),
                        SQLITE_TRANSIENT);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sqlite3* db = Database();
  sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
  std::string_view in(reinterpret_cast<const char*>(data), size);
  for (int row = 0; row < 16 && !in.empty(); ++row) {
    for (int column = 1; column <= 3; ++column) BindColumn(insert, column, in);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);

  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
  while (sqlite3_step(select) == SQLITE_ROW) {
    std::string_view key;
    engine::PrefValue value;
    if (!engine::ReadPrefRow(select, key, value)) continue;
    // A row that reads has the type its tag names.
    if (static_cast<int64_t>(value.index()) != sqlite3_column_int64(select, 1)) std::abort();
  }
  sqlite3_finalize(select);
  return 0;
}
