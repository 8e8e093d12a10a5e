#pragma once
// One saved value of the player: a fixed key in the preference store, an encoding, a default, the range
// the game can use and how soon a change must reach the disk. It holds nothing itself: every read goes to the
// store and every write goes straight to it, so a value written anywhere is seen by the next read everywhere.
// The store is the running engine's.
//
//   DataCtrl::Gold = DataCtrl::Gold + reward;

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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

// How soon a change of a saved value must reach the disk; the table in DataCtrl gives each value one.
enum class SavedDurability {
  // Committed at the end of the frame that wrote it: levels, items, prices, settings, a duel's result.
  Frame,
  // Changes a little in most frames (hit points and stamina as they regenerate, play time): the store
  // commits it with any frame that commits anyway, else at most every few seconds.
  Continuous,
};

// The encodings of the store, as the save document's rules name them.
enum class SavedKind { Int, Float, Bool, NumberText, DateText, Text };

// How a value of type T sits in the store. Each codec reads with the default when the key is absent or
// holds something it cannot read; a present value it cannot read (another type, a text that is no
// number, broken UTF-8) is reported once and left in the store untouched.
struct IntCodec {
  static constexpr SavedKind kKind = SavedKind::Int;
  using Type = int;
  static int Read(const engine::PrefStore& store, std::string_view key, int fallback);
  static void Write(engine::PrefStore& store, std::string_view key, int value);
};
struct FloatCodec {
  static constexpr SavedKind kKind = SavedKind::Float;
  using Type = float;
  static float Read(const engine::PrefStore& store, std::string_view key, float fallback);
  static void Write(engine::PrefStore& store, std::string_view key, float value);
};
// Stored as 1 or 0; only exactly 1 reads as true.
struct BoolCodec {
  static constexpr SavedKind kKind = SavedKind::Bool;
  using Type = bool;
  static bool Read(const engine::PrefStore& store, std::string_view key, bool fallback);
  static void Write(engine::PrefStore& store, std::string_view key, bool value);
};
// A double as text (the store has no 64-bit type): the general format with 15 significant digits in
// the player's culture; read back tolerantly, so a save made under another culture still reads.
struct NumberTextCodec {
  static constexpr SavedKind kKind = SavedKind::NumberText;
  using Type = double;
  static double Read(const engine::PrefStore& store, std::string_view key, double fallback);
  static void Write(engine::PrefStore& store, std::string_view key, double value);
};
// "MM/dd/yyyy HH:mm:ss", culture-invariant, no zone. Absent or unreadable: the minimum date.
struct DateTextCodec {
  static constexpr SavedKind kKind = SavedKind::DateText;
  using Type = engine::DateTime;
  static engine::DateTime Read(const engine::PrefStore& store, std::string_view key,
                               engine::DateTime fallback);
  static void Write(engine::PrefStore& store, std::string_view key, engine::DateTime value);
};
struct TextCodec {
  static constexpr SavedKind kKind = SavedKind::Text;
  using Type = std::string;
  static std::string Read(const engine::PrefStore& store, std::string_view key, const std::string& fallback);
  static void Write(engine::PrefStore& store, std::string_view key, const std::string& value);
};

// What every saved value declares, whatever its type: the one description the range checks, the
// save document's rules and the store's durability come from.
class SavedValueInfo {
 public:
  SavedValueInfo(std::string_view key, SavedKind kind, SavedRange range, SavedDurability durability,
                 bool prefix = false);
  SavedValueInfo(const SavedValueInfo&) = delete;
  SavedValueInfo& operator=(const SavedValueInfo&) = delete;

  std::string_view key() const { return key_; }
  SavedKind kind() const { return kind_; }
  const SavedRange& range() const { return range_; }
  SavedDurability durability() const { return durability_; }
  // A family of composed keys ("EnemyRankLevel_" followed by an opponent) rather than one key.
  bool isPrefix() const { return prefix_; }
  bool Matches(std::string_view key) const {
    return prefix_ ? key.size() > key_.size() && key.starts_with(key_) : key == key_;
  }

  // Every saved value and family declared, in declaration order.
  static const std::vector<const SavedValueInfo*>& All();
  // The declaration `key` belongs to, or null for keys kept by other code (items, cues, the SDK).
  static const SavedValueInfo* Find(std::string_view key);

 private:
  std::string_view key_;
  SavedKind kind_;
  SavedRange range_;
  SavedDurability durability_;
  bool prefix_;
};

// Keys composed of a fixed beginning and a number, all of one kind and range: "EnemyRankLevel_12".
class SavedKeyFamily : public SavedValueInfo {
 public:
  SavedKeyFamily(std::string_view prefix, SavedKind kind, SavedRange range,
                 SavedDurability durability = SavedDurability::Frame)
      : SavedValueInfo(prefix, kind, range, durability, true) {}
};

template <typename Codec>
class SavedValue : public SavedValueInfo {
 public:
  using Type = typename Codec::Type;

  SavedValue(std::string_view key, Type defaultValue = Type{}, SavedRange range = {},
             SavedDurability durability = SavedDurability::Frame)
      : SavedValueInfo(key, Codec::kKind, range, durability), default_(std::move(defaultValue)) {}
  // Copying a saved value would copy its key, never its value: `A = B` must read B, so spell it B.Get().
  SavedValue(const SavedValue&) = delete;
  SavedValue& operator=(const SavedValue&) = delete;

  Type Get() const {
    const engine::PrefStore* store = SavedValueStore();
    if (store == nullptr) return default_;
    Type value = Codec::Read(*store, key(), default_);
    if constexpr (kChecked) {
      const SavedRange& bounds = range();
      const double wide = static_cast<double>(value);
      const double upper = bounds.upper != nullptr ? bounds.upper() : bounds.max;
      // The common case costs two comparisons; only a bad value goes the long way. The default is
      // what an absent key reads as, so it always stands (a code drawn on first read starts at 0).
      if ((!(wide >= bounds.min && wide <= upper) || !std::isfinite(wide)) && value != default_) {
        return static_cast<Type>(CheckSavedNumber(key(), wide, static_cast<double>(default_), bounds));
      }
    }
    return value;
  }
  void Set(const Type& value) {
    if (engine::PrefStore* store = SavedValueStore()) Codec::Write(*store, key(), value);
  }

  operator Type() const { return Get(); }  // NOLINT(google-explicit-constructor): reads like a field
  SavedValue& operator=(const Type& value) {
    Set(value);
    return *this;
  }

  const Type& defaultValue() const { return default_; }

 private:
  static constexpr bool kChecked = std::is_arithmetic_v<Type> && !std::is_same_v<Type, bool>;

  Type default_;
};

using IntPref = SavedValue<IntCodec>;
using FloatPref = SavedValue<FloatCodec>;
using BoolPref = SavedValue<BoolCodec>;
using NumberTextPref = SavedValue<NumberTextCodec>;
using DateTextPref = SavedValue<DateTextCodec>;
using TextPref = SavedValue<TextCodec>;

}  // namespace game
