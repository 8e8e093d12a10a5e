/*
 * Reads a JSON object of strings once, at construction, and serves lookups from memory afterwards.
 * A write merges into a copy of the map, saves the whole copy and only then adopts it, so a failed
 * save leaves the values in memory as they were. A failed read is logged and leaves the map empty.
 */
#include "platform/consent/consent_preferences.h"

#include <nlohmann/json.hpp>

#include "engine/content/capped_json.h"
#include "engine/log/log.h"
#include "platform/game_services/private_file.h"

namespace platform {
namespace {

constexpr size_t kMaxFileBytes = 256 * 1024;

}  // namespace

ConsentPreferences::ConsentPreferences(std::filesystem::path folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  std::string bytes, error;
  bool exists = false;
  if (!ReadFileCapped(folder_ / kFileName, kMaxFileBytes, bytes, exists, error)) {
    engine::Log::Warning("[Consent] The consent preferences could not be read: {}", error);
    return;
  }
  if (!exists) return;
  std::string refusal;
  const std::optional<nlohmann::json> parsed =
      engine::ParseCappedJson<nlohmann::json>(bytes, {kMaxFileBytes}, refusal);
  if (!parsed || !parsed->is_object()) {
    // A damaged file means no answer: the platform asks again rather than invent one.
    engine::Log::Warning("[Consent] The consent preferences are damaged ({}) and are ignored",
                         parsed ? "not a JSON object" : refusal);
    return;
  }
  const nlohmann::json& json = *parsed;
  for (const auto& [key, value] : json.items()) {
    // A value of another type is skipped, not converted: the key reads as absent, and the next
    // save leaves it out of the file.
    if (value.is_string()) values_[key] = value.get<std::string>();
  }
}

std::string ConsentPreferences::GetString(std::string_view key) const {
  auto it = values_.find(std::string(key));
  return it != values_.end() ? it->second : std::string();
}

bool ConsentPreferences::SetStrings(const std::map<std::string, std::string>& values, std::string& error) {
  // Keys not named in `values` survive, since the file is rewritten whole from this merged copy.
  std::map<std::string, std::string> next = values_;
  for (const auto& [key, value] : values) next[key] = value;
  if (!folder_.empty()) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : next) json[key] = value;
    if (!EnsurePrivateFolder(folder_, error) ||
        !WritePrivateFileAtomically(folder_ / kFileName, json.dump(2), error)) {
      return false;
    }
  }
  values_ = std::move(next);
  return true;
}

}  // namespace platform
