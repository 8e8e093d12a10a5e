/*
 * Names the value types and copies a stored value out into an entry, whose type comes from the
 * variant's index.
 */
#include "engine/store/pref_store.h"

namespace engine {

std::string_view ToString(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
  }
  // Reached only by a value cast from outside the three enumerators.
  return "int";
}

PrefEntry MakeEntry(std::string_view key, const PrefValue& value) {
  PrefEntry entry;
  entry.key = std::string(key);
  entry.type = TypeOfValue(value);
  if (const int* i = std::get_if<int>(&value)) entry.intValue = *i;
  if (const float* f = std::get_if<float>(&value)) entry.floatValue = *f;
  if (const std::string* s = std::get_if<std::string>(&value)) entry.stringValue = *s;
  return entry;
}

}  // namespace engine
