#include "game/core/saved_value.h"

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/store/pref_store.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"

namespace game {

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
  return store.GetInt(key, fallback);
}
void IntCodec::Write(engine::PrefStore& store, std::string_view key, int value) {
  store.SetInt(key, value);
}

float FloatCodec::Read(const engine::PrefStore& store, std::string_view key, float fallback) {
  return store.GetFloat(key, fallback);
}
void FloatCodec::Write(engine::PrefStore& store, std::string_view key, float value) {
  store.SetFloat(key, value);
}

bool BoolCodec::Read(const engine::PrefStore& store, std::string_view key, bool fallback) {
  if (store.TypeOf(key) != engine::PrefType::Int) return fallback;
  return store.GetInt(key) == 1;
}
void BoolCodec::Write(engine::PrefStore& store, std::string_view key, bool value) {
  store.SetInt(key, value ? 1 : 0);
}

double NumberTextCodec::Read(const engine::PrefStore& store, std::string_view key, double fallback) {
  const std::optional<std::string_view> text = store.PeekString(key);
  return text ? engine::ParseNumber(*text, SavedValueCulture()).value_or(fallback) : fallback;
}
void NumberTextCodec::Write(engine::PrefStore& store, std::string_view key, double value) {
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
  if (store.TypeOf(key) != engine::PrefType::String) return fallback;
  // Our own texts carry no zone and come back as written; a text that names a zone is a moment in
  // time and is taken as universal time.
  return engine::DateTime::ParseInvariant(store.GetString(key), LocalOffset(),
                                          engine::ZoneHandling::ToUniversal)
      .value_or(fallback);
}
void DateTextCodec::Write(engine::PrefStore& store, std::string_view key, engine::DateTime value) {
  engine::DateTime::InvariantBuffer buffer;
  store.SetString(key, value.FormatInvariant(buffer));
}

std::string TextCodec::Read(const engine::PrefStore& store, std::string_view key,
                            const std::string& fallback) {
  return store.GetString(key, fallback);
}
void TextCodec::Write(engine::PrefStore& store, std::string_view key, const std::string& value) {
  store.SetString(key, value);
}

}  // namespace game
