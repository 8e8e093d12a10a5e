/*
 * Keeps the values in a hash map from text keys to a variant of int, float and string. Reads go
 * through Find, which leaves the map as it is, and writes through Slot, which adds a missing key.
 * A typed read gives the stored value only if the variant holds the type asked for, so nothing is
 * converted.
 */
#include "engine/store/memory_pref_store.h"

#include <algorithm>

namespace engine {

const PrefValue* MemoryPrefStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// A new slot holds int 0, the variant's first alternative, until it is assigned, so a caller must
// write to it at once.
PrefValue& MemoryPrefStore::Slot(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), PrefValue{}).first;
  return it->second;
}

int MemoryPrefStore::GetInt(std::string_view key, int defaultValue) const {
  const PrefValue* value = Find(key);
  // A key holding the float 3.0 gives null here and reads as the default, not as 3.
  const int* i = value ? std::get_if<int>(value) : nullptr;
  return i ? *i : defaultValue;
}

float MemoryPrefStore::GetFloat(std::string_view key, float defaultValue) const {
  const PrefValue* value = Find(key);
  const float* f = value ? std::get_if<float>(value) : nullptr;
  return f ? *f : defaultValue;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const PrefValue* value = Find(key);
  const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
  return s ? *s : std::string(defaultValue);
}

std::optional<std::string_view> MemoryPrefStore::PeekString(std::string_view key) const {
  const PrefValue* value = Find(key);
  const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
  // The view points into the stored text itself; a view of a local copy would dangle.
  return s ? std::optional<std::string_view>(*s) : std::nullopt;
}

void MemoryPrefStore::SetInt(std::string_view key, int value) {
  Slot(key) = value;
}

void MemoryPrefStore::SetFloat(std::string_view key, float value) {
  Slot(key) = value;
}

void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
  PrefValue& slot = Slot(key);
  // Reuse the old text's buffer when the key already held text.
  if (std::string* s = std::get_if<std::string>(&slot)) {
    s->assign(value);
  } else {
    slot = std::string(value);
  }
}

bool MemoryPrefStore::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

std::optional<PrefType> MemoryPrefStore::TypeOf(std::string_view key) const {
  const PrefValue* value = Find(key);
  if (!value) return std::nullopt;
  return TypeOfValue(*value);
}

void MemoryPrefStore::DeleteKey(std::string_view key) {
  // Searched by view and erased by position, which builds no temporary string.
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryPrefStore::DeleteAll() {
  values_.clear();
}

std::vector<PrefEntry> MemoryPrefStore::Entries() const {
  std::vector<PrefEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back(MakeEntry(key, value));
  // The map has no order of its own. Strings compare as unsigned bytes, so "B" comes before "a",
  // and both before a key that starts with a non-ASCII letter.
  std::sort(entries.begin(), entries.end(),
            [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return entries;
}

}  // namespace engine
