/*
 * Holds a flat list of named values and turns it into JSON text and back. Set fills the list, both
 * for callers and for FromJson, and ToJson writes the entries in the order they were first set.
 * The typed readers all go through Find and answer nullopt for an absent key as well as for a
 * value of an unsuitable kind, so the caller needs only one fallback.
 */
#include "game/cloud/game_data_file.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/capped_json.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// A float keeps its own short digits in the text (0.7, not 0.699999988079071).
double ShortFloat(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  // "{}" gives the shortest digits that read back as the same float, so 0.7f passes through "0.7"
  // to the double 0.7.
  return std::stod(fmt::format("{}", value));
}

}  // namespace

void GameDataFile::Set(std::string_view key, Value value) {
  for (auto& [name, held] : values_) {
    if (name == key) {
      // Replaced in place: a key is held once and keeps its first position in the written
      // document.
      held = std::move(value);
      return;
    }
  }
  values_.emplace_back(std::string(key), std::move(value));
}

// The pointer leads into values_, so use it before the next Set or FromJson, which can move,
// replace or drop the entry.
const GameDataFile::Value* GameDataFile::Find(std::string_view key) const {
  for (const auto& [name, held] : values_) {
    if (name == key) return &held;
  }
  return nullptr;
}

// A fraction is refused, not rounded: 3.0 gives 3, while 3.5, a boolean or a text gives nullopt.
std::optional<int64_t> GameDataFile::Integer(std::string_view key) const {
  const Value* value = Find(key);
  if (value == nullptr) return std::nullopt;
  if (const auto* whole = std::get_if<int64_t>(value)) return *whole;
  double number = 0;
  if (const auto* d = std::get_if<double>(value))
    number = *d;
  else if (const auto* f = std::get_if<float>(value))
    number = *f;
  else
    return std::nullopt;
  // A whole number written with a fraction part of zero; beyond int64 it is clamped by the caller's
  // range anyway, so saturate rather than overflow.
  if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
  // 9.2e18 lies just below 2^63 (about 9.223e18), so whatever passes both limits fits the cast.
  if (number >= 9.2e18) return INT64_MAX;
  if (number <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(number);
}

std::optional<double> GameDataFile::Number(std::string_view key) const {
  const Value* value = Find(key);
  if (value == nullptr) return std::nullopt;
  // Beyond 2^53 a double can't hold every whole number: 9007199254740993 comes back as
  // 9007199254740992.
  if (const auto* whole = std::get_if<int64_t>(value)) return static_cast<double>(*whole);
  if (const auto* d = std::get_if<double>(value)) return *d;
  if (const auto* f = std::get_if<float>(value)) return *f;
  return std::nullopt;
}

std::optional<bool> GameDataFile::Boolean(std::string_view key) const {
  const Value* value = Find(key);
  if (value == nullptr) return std::nullopt;
  // Strict: a stored 0 or 1 doesn't count as a boolean.
  if (const auto* b = std::get_if<bool>(value)) return *b;
  return std::nullopt;
}

std::optional<std::string> GameDataFile::Text(std::string_view key) const {
  const Value* value = Find(key);
  if (value == nullptr) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(value)) return *s;
  return std::nullopt;
}

std::string GameDataFile::ToJson() const {
  Json json = Json::object();
  for (const auto& [key, value] : values_) {
    Json& member = json[key];
    std::visit(
        [&member](const auto& held) {
          using T = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<T, float>) {
            // JSON has no NaN or infinity, so null is written; FromJson stores no null, and the
            // key then reads as absent.
            member = std::isfinite(held) ? Json(ShortFloat(held)) : Json();
          } else if constexpr (std::is_same_v<T, double>) {
            member = std::isfinite(held) ? Json(held) : Json();
          } else {
            member = held;
          }
        },
        value);
  }
  // Texts come from the save store; a broken byte is replaced rather than failing the whole upload.
  return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

bool GameDataFile::FromJson(std::string_view text, std::string& error, std::vector<std::string>* skipped) {
  // Emptied before any check, so a refused text leaves no values, not the earlier ones.
  values_.clear();
  if (text.size() > kMaxDocumentBytes) {
    error =
        fmt::format("the document holds {} bytes, more than the {} allowed", text.size(), kMaxDocumentBytes);
    return false;
  }
  std::string refusal;
  std::optional<Json> parsed = engine::ParseCappedJson<Json>(text, {kMaxDocumentBytes}, refusal);
  if (!parsed) {
    // substr(3) cuts the leading "it " so that "the document " can take its place; this relies on
    // every refusal opening that way.
    error = refusal.starts_with("it is not JSON") ? "the document is not JSON"
                                                  : "the document " + refusal.substr(3);
    return false;
  }
  Json& json = *parsed;
  if (!json.is_object()) {
    error = fmt::format("the document is a JSON {}, not an object", json.type_name());
    return false;
  }
  for (auto& [key, member] : json.items()) {
    if (member.is_boolean()) {
      Set(key, member.get<bool>());
    } else if (member.is_number_integer() && member.is_number_unsigned()) {
      const uint64_t value = member.get<uint64_t>();
      // Above INT64_MAX the value is kept as a double instead of wrapping negative:
      // 18446744073709551615 becomes about 1.8e19, which Integer saturates to INT64_MAX.
      Set(key, value > static_cast<uint64_t>(INT64_MAX) ? Value(static_cast<double>(value))
                                                        : Value(static_cast<int64_t>(value)));
    } else if (member.is_number_integer()) {
      Set(key, member.get<int64_t>());
    } else if (member.is_number_float()) {
      Set(key, member.get<double>());
    } else if (member.is_string()) {
      Set(key, member.get<std::string>());
    } else if (skipped != nullptr) {
      // Null, arrays and nested objects end up here; they are reported by key and don't fail the
      // read.
      skipped->push_back(key);
    }
  }
  return true;
}

}  // namespace game
