#pragma once
// Placeholder of the store interface; replaced by the store module.
#include <optional>
#include <string>
#include <string_view>
#include <vector>
namespace engine {
enum class PrefType { Int, Float, String };
struct PrefEntry {
  std::string key;
  PrefType type;
  int intValue;
  float floatValue;
  std::string stringValue;
};
class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::optional<PrefType> TypeOf(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  virtual void Save() {}
  virtual std::vector<PrefEntry> Entries() const = 0;
};
}  // namespace engine
