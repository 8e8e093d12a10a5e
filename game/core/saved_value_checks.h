#pragma once
// What a saved value of the player may hold, key by key, for values that come from outside the game
// (an imported save): the rules come from DataCtrl's table of saved values, the same type, encoding and
// range every read is held to. A value the gateway would not read as written is named with the reason.

#include <string>
#include <string_view>

#include "engine/store/pref_store.h"

namespace game {

class SavedValueChecks {
 public:
  SavedValueChecks() = delete;

  // Empty when `entry` may be stored under its key, else why not ("playerLv: 99999 is outside 1 to
  // 1000"). Keys the gateway does not know (items, the SDK's) pass with any type.
  static std::string Problem(const engine::PrefEntry& entry);
};

}  // namespace game
