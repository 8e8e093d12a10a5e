#pragma once
// One row of the preference file as the store reads it: key, type tag and value, with every shape a
// damaged or foreign file may hold refused rather than converted.

#include <sqlite3.h>

#include <string_view>

#include "engine/store/pref_store.h"

namespace engine {

// The bytes of a TEXT or BLOB column, never converted; empty for anything else.
std::string_view ColumnBytes(sqlite3_stmt* statement, int column);
// Reads the current row of `SELECT key, type, value`; false for a row no version of the game writes.
// `key` points into the statement's row and lasts until its next step.
bool ReadPrefRow(sqlite3_stmt* select, std::string_view& key, PrefValue& value);

}  // namespace engine
