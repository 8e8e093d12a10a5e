#include "game/core/saved_value.h"

#include <fmt/format.h>

#include <cmath>
#include <unordered_set>

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/store/pref_store.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "engine/text/utf8.h"

namespace game {
namespace {

using WarnedKeys = std::unordered_set<std::string, engine::PrefKeyHash, std::equal_to<>>;

WarnedKeys& Warned() {
  static WarnedKeys keys;
  return keys;
}

std::string_view TypeName(engine::PrefType type) {
  switch (type) {
    case engine::PrefType::Int:
      return "an int";
    case engine::PrefType::Float:
      return "a float";
    case engine::PrefType::String:
      return "a text";
  }
  return "a value";
}

// A key that is present but holds another type than its codec reads: reported, then the default.
template <typename T>
T WrongType(const engine::PrefValue& stored, std::string_view key, std::string_view wanted, T fallback) {
  if (Warned().find(key) != Warned().end()) return fallback;
  WarnSavedValueOnce(key, fmt::format("holds {} where {} belongs; it reads as its default",
                                      TypeName(engine::TypeOfValue(stored)), wanted));
  return fallback;
}

bool RefuseNonFinite(std::string_view key, double value) {
  if (std::isfinite(value)) return false;
  WarnSavedValueOnce(key, fmt::format("was not written: {} is not a number the game can keep", value));
  return true;
}

}  // namespace

namespace {
std::vector<const SavedValueInfo*>& Declared() {
  static std::vector<const SavedValueInfo*> all;
  return all;
}
}  // namespace

SavedValueInfo::SavedValueInfo(std::string_view key, SavedKind kind, SavedRange range,
                               SavedDurability durability, bool prefix)
    : key_(key), kind_(kind), range_(range), durability_(durability), prefix_(prefix) {
  // Values are declared once each, as class-wide members: registering here makes the declaration the
  // whole table.
  Declared().push_back(this);
}

const std::vector<const SavedValueInfo*>& SavedValueInfo::All() {
  return Declared();
}

const SavedValueInfo* SavedValueInfo::Find(std::string_view key) {
  // Only imports and tools ask: a walk over some hundred declarations is fine.
  for (const SavedValueInfo* info : Declared())
    if (info->Matches(key)) return info;
  return nullptr;
}

void WarnSavedValueOnce(std::string_view key, std::string_view message) {
  WarnedKeys& warned = Warned();
  if (warned.find(key) != warned.end()) return;
  warned.emplace(key);
  engine::Log::Warning("[DATA] Saved value \"{}\" {}", key, message);
}

void ResetSavedValueWarnings() {
  Warned().clear();
}

double CheckSavedNumber(std::string_view key, double value, double fallback, const SavedRange& range) {
  const double upper = range.upper != nullptr ? range.upper() : range.max;
  double result = value;
  if (std::isnan(value) || range.enumeration) {
    result = fallback;
  } else if (value < range.min) {
    result = std::isfinite(range.min) ? range.min : fallback;
  } else if (value > upper) {
    result = std::isfinite(upper) ? upper : fallback;
  } else if (!std::isfinite(value)) {
    result = fallback;  // an infinity on a side without a bound: nothing finite is nearer than another
  } else {
    return value;
  }
  // The fallback itself may sit outside a bound that moved (a smaller roster): the bound wins.
  if (result < range.min) result = range.min;
  if (result > upper) result = upper;
  // A bad value is read every frame: the message is only built the first time.
  if (Warned().find(key) == Warned().end())
    WarnSavedValueOnce(key,
                       fmt::format("is {}, outside {}..{}; it reads as {}", value, range.min, upper, result));
  return result;
}

engine::PrefStore* SavedValueStore() {
  engine::Engine* engine = engine::Engine::Current();
  engine::PrefStore* store = engine != nullptr ? engine->prefs() : nullptr;
  if (store == nullptr) engine::Log::Error("[DATA] No preference store: saved values are not available.");
  return store;
}

const engine::Culture& SavedValueCulture() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->culture() : engine::Culture::Invariant();
}

int IntCodec::Read(const engine::PrefStore& store, std::string_view key, int fallback) {
  // One lookup whatever the outcome: these reads run many times a frame.
  const engine::PrefValue* stored = store.Peek(key);
  if (stored == nullptr) return fallback;
  if (const int* value = std::get_if<int>(stored)) return *value;
  return WrongType(*stored, key, "an int", fallback);
}
void IntCodec::Write(engine::PrefStore& store, std::string_view key, int value) {
  store.SetInt(key, value);
}

float FloatCodec::Read(const engine::PrefStore& store, std::string_view key, float fallback) {
  const engine::PrefValue* stored = store.Peek(key);
  if (stored == nullptr) return fallback;
  if (const float* value = std::get_if<float>(stored)) return *value;
  return WrongType(*stored, key, "a float", fallback);
}
void FloatCodec::Write(engine::PrefStore& store, std::string_view key, float value) {
  if (RefuseNonFinite(key, value)) return;
  store.SetFloat(key, value);
}

bool BoolCodec::Read(const engine::PrefStore& store, std::string_view key, bool fallback) {
  const engine::PrefValue* stored = store.Peek(key);
  if (stored == nullptr) return fallback;
  if (const int* value = std::get_if<int>(stored)) return *value == 1;
  return WrongType(*stored, key, "an int", fallback);
}
void BoolCodec::Write(engine::PrefStore& store, std::string_view key, bool value) {
  store.SetInt(key, value ? 1 : 0);
}

double NumberTextCodec::Read(const engine::PrefStore& store, std::string_view key, double fallback) {
  const engine::PrefValue* stored = store.Peek(key);
  if (stored == nullptr) return fallback;
  const std::string* text = std::get_if<std::string>(stored);
  if (text == nullptr) return WrongType(*stored, key, "a number text", fallback);
  if (const auto number = engine::ParseNumber(*text, SavedValueCulture())) return *number;
  if (Warned().find(key) != Warned().end()) return fallback;
  WarnSavedValueOnce(key, fmt::format("holds \"{}\", which is not a number; it reads as its default",
                                      engine::IsValidUtf8(*text) ? std::string_view(*text)
                                                                 : std::string_view("(broken text)")));
  return fallback;
}
void NumberTextCodec::Write(engine::PrefStore& store, std::string_view key, double value) {
  if (RefuseNonFinite(key, value)) return;
  // 15 digits round the largest doubles up past the largest one (1.79769313486232E+308 reads as an
  // infinity): the largest 15-digit text that reads back finite is kept instead.
  constexpr double kLargest15Digits = 1.79769313486231E+308;
  if (std::abs(value) > kLargest15Digits) value = std::copysign(kLargest15Digits, value);
  store.SetString(key, engine::FormatGeneral(value, SavedValueCulture()).View());
}

namespace {
engine::TimeSpan LocalOffset() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr && engine->device() != nullptr ? engine->device()->UtcOffset()
                                                          : engine::TimeSpan();
}
}  // namespace

engine::DateTime DateTextCodec::Read(const engine::PrefStore& store, std::string_view key,
                                     engine::DateTime fallback) {
  const engine::PrefValue* stored = store.Peek(key);
  if (stored == nullptr) return fallback;
  if (!std::holds_alternative<std::string>(*stored)) return WrongType(*stored, key, "a date text", fallback);
  // Our own texts carry no zone and come back as written; a text that names a zone is a moment in
  // time and is taken as universal time.
  const std::string text = store.GetString(key);
  if (const auto date =
          engine::DateTime::ParseInvariant(text, LocalOffset(), engine::ZoneHandling::ToUniversal))
    return *date;
  WarnSavedValueOnce(key, fmt::format("holds \"{}\", which is not a date; it reads as the minimum date",
                                      engine::IsValidUtf8(text) ? std::string_view(text) : "(broken text)"));
  return fallback;
}
void DateTextCodec::Write(engine::PrefStore& store, std::string_view key, engine::DateTime value) {
  engine::DateTime::InvariantBuffer buffer;
  store.SetString(key, value.FormatInvariant(buffer));
}

std::string TextCodec::Read(const engine::PrefStore& store, std::string_view key,
                            const std::string& fallback) {
  const engine::PrefValue* stored = store.Peek(key);
  if (stored == nullptr) return fallback;
  const std::string* text = std::get_if<std::string>(stored);
  if (text == nullptr) return WrongType(*stored, key, "a text", fallback);
  // Texts go to JSON readers and to the screen; bytes that are no UTF-8 are refused here, once.
  if (!engine::IsValidUtf8(*text)) {
    WarnSavedValueOnce(key, "holds bytes that are not UTF-8 text; it reads as its default");
    return fallback;
  }
  return std::string(*text);
}
void TextCodec::Write(engine::PrefStore& store, std::string_view key, const std::string& value) {
  store.SetString(key, value);
}

}  // namespace game
