#pragma once
// One saved value of the player: a fixed key in the preference store, an encoding and a default. It
// holds nothing itself: every read goes to the store and every write goes straight to it, so a value
// written anywhere is seen by the next read everywhere. The store is the running engine's.
//
//   DataCtrl::Gold = DataCtrl::Gold + reward;

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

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

// The values of a saved number the game can use, bounds included. A save edited by hand, written by a
// damaged build or restored from a bad cloud copy may hold anything; the rules downstream (indexes into
// tables, divisions, `+ 1` on an int) only hold inside these bounds.
struct SavedRange {
  static constexpr double kNone = std::numeric_limits<double>::infinity();
  double min = -kNone;
  double max = kNone;
  // A bound that depends on the running game (the roster of the current layout); replaces `max`.
  double (*upper)() = nullptr;
  // Values that name something (a language): outside reads as the default, not the nearest bound.
  bool enumeration = false;
};

// Counts the game adds to one at a time stay this far below INT_MAX, so `count + n` never overflows.
inline constexpr double kMaxSavedCount = 2'000'000'000;
inline constexpr SavedRange kCountRange{0, kMaxSavedCount};
inline constexpr SavedRange kNonNegative{0, SavedRange::kNone};

// One warning line per key per run: a bad value is read many times a frame.
void WarnSavedValueOnce(std::string_view key, std::string_view message);
// Forgets which keys were reported (tests).
void ResetSavedValueWarnings();

// The value the game uses for `value` read under `key`: itself when finite and inside `range`, else the
// nearest bound, else `fallback` (NaN, an infinity without a finite bound on its side, an enumeration).
double CheckSavedNumber(std::string_view key, double value, double fallback, const SavedRange& range);

// How a value of type T sits in the store. Each codec reads with the default when the key is absent or
// holds something it cannot read; a present value it cannot read (another type, a text that is no
// number, broken UTF-8) is reported once and left in the store untouched.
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

  constexpr SavedValue(std::string_view key, Type defaultValue = Type{}, SavedRange range = {})
      : key_(key), default_(std::move(defaultValue)), range_(range) {}
  // Copying a saved value would copy its key, never its value: `A = B` must read B, so spell it B.Get().
  SavedValue(const SavedValue&) = delete;
  SavedValue& operator=(const SavedValue&) = delete;

  Type Get() const {
    const engine::PrefStore* store = SavedValueStore();
    if (store == nullptr) return default_;
    Type value = Codec::Read(*store, key_, default_);
    if constexpr (kChecked) {
      const double wide = static_cast<double>(value);
      const double upper = range_.upper != nullptr ? range_.upper() : range_.max;
      // The common case costs two comparisons; only a bad value goes the long way.
      if (!(wide >= range_.min && wide <= upper) || !std::isfinite(wide)) {
        return static_cast<Type>(CheckSavedNumber(key_, wide, static_cast<double>(default_), range_));
      }
    }
    return value;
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
  const SavedRange& range() const { return range_; }

 private:
  static constexpr bool kChecked = std::is_arithmetic_v<Type> && !std::is_same_v<Type, bool>;

  std::string_view key_;
  Type default_;
  SavedRange range_;
};

using IntPref = SavedValue<IntCodec>;
using FloatPref = SavedValue<FloatCodec>;
using BoolPref = SavedValue<BoolCodec>;
using NumberTextPref = SavedValue<NumberTextCodec>;
using DateTextPref = SavedValue<DateTextCodec>;
using TextPref = SavedValue<TextCodec>;

}  // namespace game
