#pragma once
// The player's saved values: one flat namespace of text keys, each holding an int, a float or a text.
// Every manager reads and writes through this interface; the game never caches a value of its own, so
// the store is the single truth for progress. Tests use the in-memory store, the game the SQLite one.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PrefType { Int, Float, String };

std::string_view ToString(PrefType type);

// One saved value as the headless driver lists it. Only the member matching `type` is meaningful; the
// others stay zero or empty.
struct PrefEntry {
  std::string key;
  PrefType type = PrefType::Int;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;

  friend bool operator==(const PrefEntry&, const PrefEntry&) = default;
};

// A stored value. The alternative order matches PrefType, so `index()` is the type.
using PrefValue = std::variant<int, float, std::string>;

inline PrefType TypeOfValue(const PrefValue& value) {
  return static_cast<PrefType>(value.index());
}
PrefEntry MakeEntry(std::string_view key, const PrefValue& value);

// Hashes std::string and std::string_view alike, so maps keyed by std::string can be searched with a
// string_view without building a temporary string: reads happen many times per frame.
struct PrefKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// How soon a written value must be on disk. Most values change when the player does something and are
// worth a commit at the end of that frame; a few change a little in every frame and are worth one commit
// a second at most, since losing the last second of them on a crash costs the player nothing.
enum class PrefDurability {
  Frame,       // committed at the end of the frame that wrote it: currency, levels, items, settings
  Continuous,  // hit points, stamina and EXP as they regenerate or animate, play time: once a second
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  // A key that is absent, or that holds a value of another type, reads as the default.
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  // The text of `key` without copying it, or nullopt when the key is absent or holds another type. The
  // view lasts until the key is next written or deleted: for reading a saved number every frame.
  virtual std::optional<std::string_view> PeekString(std::string_view key) const = 0;
  // The value of `key` whatever its type, or null when absent: one lookup for a reader that checks the
  // type itself (the saved-value gateway, many times a frame). Valid until the key is next written.
  virtual const PrefValue* Peek(std::string_view key) const = 0;

  // Writing a key replaces its value and, if it differs, its type. Keys and texts are bytes: a store
  // hands back exactly what it was given, NULs and invalid UTF-8 included.
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::optional<PrefType> TypeOf(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // The game's full reset: every key goes at once, durably.
  virtual void DeleteAll() = 0;

  // The durability of `key` from now on (Frame when never set). Reads never depend on it: they always see
  // the latest value. The game declares its continuous values once, when it opens the store.
  virtual void SetDurability(std::string_view /*key*/, PrefDurability /*durability*/) {}

  // The end of a frame at `gameTime` seconds: commits what that frame wrote. Continuous values go with
  // any frame that commits other values, and on their own once a second. The frame loop calls it.
  virtual void CommitFrame(double /*gameTime*/) { Save(); }
  // Makes everything written so far durable, continuous values included: on focus loss, pause, scene
  // change and quit.
  virtual void Save() {}
  // Why what is written does not reach the disk now ("database or disk is full"), or empty while saves
  // work. The window shows it to the player; saving goes on trying.
  virtual std::string SaveProblem() const { return {}; }

  // Every key with its value, sorted by key (byte order of the UTF-8 text).
  virtual std::vector<PrefEntry> Entries() const = 0;
};

}  // namespace engine
