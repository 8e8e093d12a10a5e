#include "halvex/remote_config/hx_remote_config_manager.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/loop/engine.h"
#include "engine/routine/routine.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "halvex/remote_config/hx_remote_config_answer.h"
#include "halvex/remote_config/hx_remote_value_check.h"

namespace halvex {
namespace {

const engine::Culture& PlayerCulture() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->culture() : engine::Culture::Invariant();
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty() || from == to) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0;;) {
    const size_t found = text.find(from, at);
    out.append(text.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
    if (found == std::string_view::npos) return out;
    out.append(to);
    at = found + from.size();
  }
}

// Blanks as a player's or a designer's number text may carry them: spaces, tabs and the no-break
// spaces some cultures group digits with.
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (text.substr(i, 2) == "\xC2\xA0") {  // U+00A0
      ++i;
      continue;
    }
    if (text.substr(i, 3) == "\xE2\x80\xAF") {  // U+202F
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A number as the defaults and the service write it: '.' for the decimals and no grouping. A comma makes
// it something else ("0,5" read the invariant way would group its digits into 5).
std::optional<double> ReadInvariantPlain(std::string_view text) {
  if (text.find(',') != std::string_view::npos) return std::nullopt;
  return engine::ParseInvariant(text);
}

// A value that is a number already needs no text, and no culture, to be read.
std::optional<double> NumberOf(const HXValue& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const double* d = std::get_if<double>(&value)) return *d;
  return std::nullopt;
}

}  // namespace

HXRemoteConfigManager::HXRemoteConfigManager()
    : log_(std::string(kEventName), HXModuleSettings::Load("HXRemoteConfigSettings")) {
  if (auto settings = HXModuleSettings::Load("HXRemoteConfigSettings")) {
    auto defaults = settings->json.find("CustomDefaultValues");
    if (defaults != settings->json.end() && defaults->is_array()) {
      for (const auto& entry : *defaults) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
        const auto& value = entry.contains("value") ? entry["value"] : nlohmann::ordered_json();
        // The asset holds texts; a designer who wrote a bare number or boolean still means its text.
        AddDefaultValue(entry["name"].get<std::string>(), value.is_string() ? value.get<std::string>()
                                                          : value.is_null() ? std::string()
                                                                            : value.dump());
      }
    }
  } else {
    log_.LogError(fmt::format("{}Settings is null !", kEventName));
  }
  AddDefaultValue(kRemoteConfigKey, 1);
}

void HXRemoteConfigManager::AddDefaultValue(std::string_view key, HXValue value) {
  if (key.empty()) {
    log_.LogWarning("ValuesDictionary or key is null");
    return;
  }
  if (values_.contains(key)) {
    log_.LogWarning(fmt::format("Default value already added to the dictionary: {}", key));
    return;
  }
  defaults_.emplace(std::string(key), value);
  values_.emplace(std::string(key), std::move(value));
}

void HXRemoteConfigManager::OverrideDefaultValue(std::string_view key, HXValue value) {
  if (key.empty()) {
    log_.LogWarning("ValuesDictionary or key is null");
    return;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    log_.LogWarning(fmt::format("Can't override default because {} doesn't exists in the dictionary.", key));
    return;
  }
  defaults_.insert_or_assign(std::string(key), value);
  it->second = std::move(value);
}

void HXRemoteConfigManager::AddDefaultIfAbsent(std::string_view key, HXValue value) {
  if (key.empty() || values_.contains(key)) return;
  defaults_.emplace(std::string(key), value);
  values_.emplace(std::string(key), std::move(value));
}

void HXRemoteConfigManager::ApplyRemoteValues(const std::vector<std::pair<std::string, HXValue>>& values) {
  for (auto& [key, value] : values_) {
    if (auto it = defaults_.find(key); it != defaults_.end()) value = it->second;
  }
  for (const auto& [key, value] : values) {
    auto it = values_.find(key);
    if (it == values_.end()) continue;  // no default: not a key of this game
    std::string reason;
    const auto defaultValue = defaults_.find(key);
    if (defaultValue != defaults_.end() &&
        !HXRemoteValueCheck::Accepts(defaultValue->second, value, reason)) {
      log_.LogWarning(fmt::format("Remote value refused: {} = {} ({})", key,
                                  Printable(ToText(value, engine::Culture::Invariant())), reason));
      continue;
    }
    it->second = value;
    log_.Log(fmt::format("{} = {}", key, Printable(ToText(value, engine::Culture::Invariant()))));
  }
}

void HXRemoteConfigManager::AddDefaultValues(const ValueTable& values) {
  for (const auto& [key, value] : values) AddDefaultValue(key, value);
}

const HXValue* HXRemoteConfigManager::Lookup(std::string_view key, std::string_view getter) const {
  if (key.empty()) return nullptr;
  auto it = values_.find(key);
  if (it == values_.end()) {
    log_.LogError(fmt::format("{}: the key {} has no entry in the remote configuration", getter, key));
    return nullptr;
  }
  return &it->second;
}

const HXValue* HXRemoteConfigManager::GetValueByKey(std::string_view key) const {
  return Lookup(key, "GetValueByKey");
}

int HXRemoteConfigManager::GetIntValue(std::string_view key) const {
  const HXValue* value = Lookup(key, "GetIntValue");
  if (value == nullptr) return -1;
  std::optional<int> result;
  if (const bool* b = std::get_if<bool>(value)) {
    result = *b ? 1 : 0;
  } else if (const int* i = std::get_if<int>(value)) {
    result = *i;
  } else if (const double* d = std::get_if<double>(value)) {
    const double rounded = engine::RoundHalfEven(*d);
    if (std::isfinite(rounded) && rounded >= std::numeric_limits<int>::min() &&
        rounded <= std::numeric_limits<int>::max()) {
      result = static_cast<int>(rounded);
    }
  } else {
    result = engine::ParseInt32(std::get<std::string>(*value));
  }
  if (!result) {
    log_.LogError(
        fmt::format("GetIntValue: {} = {} is not a 32-bit integer", key, ToText(*value, PlayerCulture())));
    return -1;
  }
  return *result;
}

float HXRemoteConfigManager::GetFloat(std::string_view key) const {
  const HXValue* value = Lookup(key, "GetFloat");
  if (value == nullptr) return -1;
  const engine::Culture& culture = PlayerCulture();
  const std::string text = ToText(*value, culture);
  // The invariant form first: the defaults and the service write "0.25", which must not meet the
  // player's separators (under de-DE the group separator is ".", and "0.25" would read as 25).
  std::optional<double> parsed = NumberOf(*value);
  if (!parsed) parsed = ReadInvariantPlain(text);
  if (!parsed) {
    // Then the player's own form ("0,5"): their separators mapped onto the invariant ones. The decimal
    // separator goes through a marker first, as in some cultures the group separator is ".".
    std::string mapped = ReplaceAll(text, culture.decimalSeparator, "\x01");
    mapped = ReplaceAll(ReplaceAll(mapped, culture.groupSeparator, ","), "\x01", ".");
    parsed = engine::ParseInvariant(mapped);
  }
  if (!parsed || std::abs(*parsed) > std::numeric_limits<float>::max()) {
    log_.LogError(fmt::format("GetFloat: {} = {} is not a number", key, text));
    return -1;
  }
  return static_cast<float>(*parsed);
}

double HXRemoteConfigManager::GetDoubleValue(std::string_view key) const {
  const HXValue* value = Lookup(key, "GetDoubleValue");
  if (value == nullptr) return -1;
  const std::string text = ToText(*value, PlayerCulture());
  std::optional<double> parsed = NumberOf(*value);
  if (!parsed) parsed = ReadInvariantPlain(text);
  if (!parsed) {
    // Then a player's or designer's form: blanks dropped, and a comma with no point is the decimal one.
    std::string loose = WithoutBlanks(text);
    if (loose.find('.') == std::string::npos) loose = ReplaceAll(loose, ",", ".");
    parsed = engine::ParseInvariant(loose);
  }
  if (!parsed) {
    // Last, the player's own grouped form ("1.000,5" under de-DE).
    const engine::Culture& culture = PlayerCulture();
    std::string mapped = ReplaceAll(WithoutBlanks(text), culture.decimalSeparator, "\x01");
    mapped = ReplaceAll(ReplaceAll(mapped, culture.groupSeparator, ","), "\x01", ".");
    parsed = engine::ParseInvariant(mapped);
  }
  if (!parsed) {
    log_.LogError(fmt::format("GetDoubleValue: {} = {} is not a number", key, text));
    return -1;
  }
  return *parsed;
}

bool HXRemoteConfigManager::GetBooleanValue(std::string_view key) const {
  const HXValue* value = Lookup(key, "GetBooleanValue");
  if (value == nullptr) return false;
  if (const bool* b = std::get_if<bool>(value)) return *b;
  if (const int* i = std::get_if<int>(value)) return *i != 0;
  if (const double* d = std::get_if<double>(value)) return *d != 0;
  const std::string_view text = TrimSpaces(std::get<std::string>(*value));
  if (EqualsNoCase(text, "true")) return true;
  if (EqualsNoCase(text, "false")) return false;
  if (text == "1") return true;
  if (text == "0") return false;
  log_.LogError(fmt::format("GetBooleanValue: {} = {} is not a boolean", key, text));
  return false;
}

std::string HXRemoteConfigManager::GetStringValue(std::string_view key) const {
  const HXValue* value = Lookup(key, "GetStringValue");
  return value != nullptr ? ToText(*value, PlayerCulture()) : std::string();
}

double HXRemoteConfigManager::NumberOr(std::string_view key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const HXValue& value = it->second;
  if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const double* d = std::get_if<double>(&value)) return *d;
  return engine::ParseInvariant(std::get<std::string>(value)).value_or(fallback);
}

void HXRemoteConfigManager::InitializeModule() {
  // The table itself is ready at once; the fetching sources below it decide when the values are final.
  if (!SubModules().empty()) {
    InitializationComplete(true);
    return;
  }
  StartCoroutine(ReportWithoutSource());
}

void HXRemoteConfigManager::ReportInitialized(bool success) {
  InitializationComplete(success);
}

// No fetching module runs in this build, so the table is final as it stands: the game hears that the
// remote values are ready (with failure, as when the device is offline) one frame after start.
engine::Routine HXRemoteConfigManager::ReportWithoutSource() {
  co_await engine::NextFrame();
  if (!reportWithoutSource || GetInitializationStatus() == InitializationStatus::COMPLETED) co_return;
  log_.LogWarning("No remote configuration source: the defaults apply.");
  InitializationComplete(false);
}

void HXRemoteConfigManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("values", values_.size());
  inspector.Field("initialized", IsInitialized());
  inspector.Field("abTest", currentABTest_ ? currentABTest_->Name : std::string());
  // Every current value as the string getter reads it, so a script sees what a fetch changed.
  nlohmann::ordered_json table = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) table[key] = ToText(value, engine::Culture::Invariant());
  inspector.Field("table", table);
}

}  // namespace halvex
