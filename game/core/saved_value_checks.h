#pragma once
// What a saved value of the player may hold, key by key, for values that come from outside the game
// (an imported save): the store type and encoding of every DataCtrl value, and the ranges the game's
// own rules give (the ten languages, the level cap, the challenge ranks). A value the gateway would
// read as its default, or that breaks a rule, is named with the reason.

#include <string>
#include <string_view>

#include "engine/store/pref_store.h"

namespace game {

class SavedValueChecks {
 public:
  SavedValueChecks() = delete;

  // Empty when `entry` may be stored under its key, else why not ("playerLv: 99999 is above the level
  // cap 1000"). Keys the gateway does not know (items, the SDK's) pass with any type.
  static std::string Problem(const engine::PrefEntry& entry);
};

}  // namespace game
