#pragma once
// The consent platform's own preferences: the "IABTCF_" values it writes for everybody to read, kept in
// a private file (0600, written atomically) beside the game's data. Without a folder (tests) the values
// stay in memory.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class ConsentPreferences {
 public:
  static constexpr const char* kFileName = "consent_preferences.json";

  explicit ConsentPreferences(std::filesystem::path folder = {});

  // Empty when absent.
  std::string GetString(std::string_view key) const;
  bool HasKey(std::string_view key) const { return values_.find(std::string(key)) != values_.end(); }
  // Writes every value at once; false (and `error`) when the file could not be written.
  bool SetStrings(const std::map<std::string, std::string>& values, std::string& error);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::string> values_;
};

}  // namespace platform
