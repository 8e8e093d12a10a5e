#pragma once
// Preferences held in memory only: every scenario test plays on one, so a test starts from a clean
// save and leaves nothing on disk. Save() has nothing to do.

#include <string>
#include <unordered_map>

#include "engine/store/pref_store.h"

namespace engine {

class MemoryPrefStore final : public PrefStore {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  std::optional<std::string_view> PeekString(std::string_view key) const override;
  const PrefValue* Peek(std::string_view key) const override { return Find(key); }
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  std::optional<PrefType> TypeOf(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<PrefEntry> Entries() const override;

 private:
  const PrefValue* Find(std::string_view key) const;
  PrefValue& Slot(std::string_view key);

  std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>> values_;
};

}  // namespace engine
