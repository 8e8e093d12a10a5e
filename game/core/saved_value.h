#pragma once
// One saved value of the player: a fixed key in the preference store, an encoding and a default. It
// holds nothing itself: every read goes to the store and every write goes straight to it, so a value
// written anywhere is seen by the next read everywhere. The store is the running engine's.
//
//   DataCtrl::Gold = DataCtrl::Gold + reward;

#include <string>
#include <string_view>

#include "engine/text/date_time.h"

namespace engine {
class PrefStore;
struct Culture;
}  // namespace engine

namespace game {

// The store and culture of the running game. Without a running engine (a programming error) reads give
// defaults and writes are dropped, each with an error line.
engine::PrefStore* SavedValueStore();
const engine::Culture& SavedValueCulture();

// How a value of type T sits in the store. Each codec reads with the default when the key is absent or
// holds something it cannot read.
struct IntCodec {
  using Type = int;
  static int Read(const engine::PrefStore& store, std::string_view key, int fallback);
  static void Write(engine::PrefStore& store, std::string_view key, int value);
};
struct FloatCodec {
  using Type = float;
  static float Read(const engine::PrefStore& store, std::string_view key, float fallback);
  static void Write(engine::PrefStore& store, std::string_view key, float value);
};
// Stored as 1 or 0; only exactly 1 reads as true.
struct BoolCodec {
  using Type = bool;
  static bool Read(const engine::PrefStore& store, std::string_view key, bool fallback);
  static void Write(engine::PrefStore& store, std::string_view key, bool value);
};
// A double as text (the store has no 64-bit type): the general format with 15 significant digits in
// the player's culture; read back tolerantly, so a save made under another culture still reads.
struct NumberTextCodec {
  using Type = double;
  static double Read(const engine::PrefStore& store, std::string_view key, double fallback);
  static void Write(engine::PrefStore& store, std::string_view key, double value);
};
// "MM/dd/yyyy HH:mm:ss", culture-invariant, no zone. Absent or unreadable: the minimum date.
struct DateTextCodec {
  using Type = engine::DateTime;
  static engine::DateTime Read(const engine::PrefStore& store, std::string_view key,
                               engine::DateTime fallback);
  static void Write(engine::PrefStore& store, std::string_view key, engine::DateTime value);
};
struct TextCodec {
  using Type = std::string;
  static std::string Read(const engine::PrefStore& store, std::string_view key, const std::string& fallback);
  static void Write(engine::PrefStore& store, std::string_view key, const std::string& value);
};

template <typename Codec>
class SavedValue {
 public:
  using Type = typename Codec::Type;

  constexpr SavedValue(std::string_view key, Type defaultValue = Type{})
      : key_(key), default_(std::move(defaultValue)) {}
  // Copying a saved value would copy its key, never its value: `A = B` must read B, so spell it B.Get().
  SavedValue(const SavedValue&) = delete;
  SavedValue& operator=(const SavedValue&) = delete;

  Type Get() const {
    const engine::PrefStore* store = SavedValueStore();
    return store != nullptr ? Codec::Read(*store, key_, default_) : default_;
  }
  void Set(const Type& value) {
    if (engine::PrefStore* store = SavedValueStore()) Codec::Write(*store, key_, value);
  }

  operator Type() const { return Get(); }  // NOLINT(google-explicit-constructor): reads like a field
  SavedValue& operator=(const Type& value) {
    Set(value);
    return *this;
  }

  std::string_view key() const { return key_; }
  const Type& defaultValue() const { return default_; }

 private:
  std::string_view key_;
  Type default_;
};

using IntPref = SavedValue<IntCodec>;
using FloatPref = SavedValue<FloatCodec>;
using BoolPref = SavedValue<BoolCodec>;
using NumberTextPref = SavedValue<NumberTextCodec>;
using DateTextPref = SavedValue<DateTextCodec>;
using TextPref = SavedValue<TextCodec>;

}  // namespace game
