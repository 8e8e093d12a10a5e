/*
 * Loads module settings from JSON assets and shares one read-only object per name. Load looks in a
 * mutex-guarded cache and, on a miss, goes through ReadAsset to Parse, which fills the typed
 * members through Member and keeps the whole document for the module's own reads. An unreadable
 * file gives null, while a bad member costs only that member its value. HXMainSettings takes the
 * SDK's log level from an asset loaded the same way.
 */
#include "halvex/core/hx_module_settings.h"

#include <map>
#include <mutex>
#include <type_traits>

#include "engine/content/capped_json.h"
#include "engine/content/content_directory.h"
#include "engine/content/json_syntax.h"
#include "engine/log/log.h"

namespace halvex {
namespace {

std::mutex& CacheMutex() {
  static std::mutex mutex;
  return mutex;
}

// Callers hold CacheMutex while they use the map. The transparent std::less<> lets Load search by
// string_view without building a std::string.
std::map<std::string, std::shared_ptr<const HXModuleSettings>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const HXModuleSettings>, std::less<>> cache;
  return cache;
}

// Takes six hex digits in either case, with or without a leading '#'; anything else, empty text
// included, gives the fallback. Each digit shifts the value by four bits, so "#00001A" ends as 1 *
// 16 + 10 = 26.
uint32_t ParseColor(const std::string& text, uint32_t fallback) {
  std::string_view hex = text;
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6) return fallback;
  uint32_t value = 0;
  for (char c : hex) {
    value <<= 4;
    if (c >= '0' && c <= '9')
      value |= static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      value |= static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      value |= static_cast<uint32_t>(c - 'A' + 10);
    else
      return fallback;
  }
  return value;
}

template <typename T>
constexpr const char* Expected() {
  // Whatever is neither bool nor std::string is described as an array of texts, so reading a
  // member of a new type needs its own branch here.
  if constexpr (std::is_same_v<T, bool>) return "true or false";
  if constexpr (std::is_same_v<T, std::string>) return "a text";
  return "an array of texts";
}

// A member of the wrong type keeps its built-in value, with one error line naming the file, the member
// and what belongs there.
template <typename T>
T Member(const nlohmann::ordered_json& object, const char* name, T fallback, std::string_view path) {
  auto it = object.find(name);
  if (it == object.end()) return fallback;
  // get throws on a type mismatch, and a JSON null counts as one. A list with a single non-text
  // element throws too, so the whole list falls back, not just that element.
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    engine::Log::Error("[HX] settings file {}: \"{}\" must be {}; the built-in value is used", path, name,
                       Expected<T>());
    return fallback;
  }
}

std::shared_ptr<const HXModuleSettings> ReadAsset(std::string_view name) {
  const std::string relative = "halvex/" + std::string(name) + ".json";
  engine::ContentFile file = engine::ReadContentFile(relative);
  if (!file.text) {
    engine::Log::Error("[HX] {}", file.error);
    return nullptr;
  }
  return HXModuleSettings::Parse(*file.text, file.path.string());
}

}  // namespace

std::shared_ptr<const HXModuleSettings> HXModuleSettings::Parse(std::string_view text,
                                                                std::string_view path) {
  std::string refusal;
  std::optional<nlohmann::ordered_json> parsed =
      engine::ParseContentJson<nlohmann::ordered_json>(text, refusal);
  if (!parsed || !parsed->is_object()) {
    if (!parsed) {
      engine::Log::Error("[HX] settings file {}: {}", path, refusal);
    } else {
      engine::Log::Error("[HX] settings file {} is not a JSON object", path);
    }
    return nullptr;
  }
  nlohmann::ordered_json& json = *parsed;
  auto settings = std::make_shared<HXModuleSettings>();
  // A moduleInfo that is missing or not an object is skipped without an error line and leaves the
  // built-in info.
  if (auto info = json.find("moduleInfo"); info != json.end() && info->is_object()) {
    HXModuleInfo& m = settings->moduleInfo;
    m.Id = Member<std::string>(*info, "Id", "", path);
    m.Name = Member<std::string>(*info, "Name", "", path);
    m.Version = Member<std::string>(*info, "Version", "", path);
    m.LogColor = Member<std::string>(*info, "LogColor", "", path);
    m.PackageUrl = Member<std::string>(*info, "PackageUrl", "", path);
    m.HasIssue = Member<bool>(*info, "HasIssue", false, path);
    m.IsDeprecated = Member<bool>(*info, "IsDeprecated", false, path);
    m.IsBeta = Member<bool>(*info, "IsBeta", false, path);
    m.Plugins = Member<std::vector<std::string>>(*info, "Plugins", {}, path);
    m.Dependencies = Member<std::vector<std::string>>(*info, "Dependencies", {}, path);
  }
  // A missing or wrongly typed LogColor arrives as empty text, which ParseColor turns into white.
  // The LogColor inside moduleInfo is kept as text and does not set this colour.
  settings->logColor = ParseColor(Member<std::string>(json, "LogColor", "", path), 0xFFFFFF);
  settings->logEnabled = Member<bool>(json, "logEnabled", true, path);
  // Moved last, since the reads above still need the document.
  settings->json = std::move(json);
  return settings;
}

std::shared_ptr<const HXModuleSettings> HXModuleSettings::Load(std::string_view name) {
  // The lock is held through the file read, so two threads asking for the same new name read it
  // once. The mutex is not recursive: nothing called from here may call Load again.
  std::lock_guard lock(CacheMutex());
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto settings = ReadAsset(name);
  // A missing asset is cached too: its error line is written once, not on every call.
  cache.emplace(std::string(name), settings);
  return settings;
}

void HXModuleSettings::ClearCache() {
  std::lock_guard lock(CacheMutex());
  Cache().clear();
}

const HXMainSettings& HXMainSettings::Get() {
  // Built at the first call and kept for the whole process, so ClearCache does not change the
  // level afterwards. A missing asset, or any text other than "None", leaves Verbose.
  static const HXMainSettings settings = [] {
    HXMainSettings main;
    if (auto asset = HXModuleSettings::Load("HXMainSettings")) {
      main.logLevel =
          Member<std::string>(asset->json, "LogLevel", "Verbose", "halvex/HXMainSettings.json") == "None"
              ? LogLevel::None
              : LogLevel::Verbose;
    }
    return main;
  }();
  return settings;
}

}  // namespace halvex
