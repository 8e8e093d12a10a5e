#pragma once
// The one path for changes of gold and gems: each change is saved, announced, counted towards the
// earning and spending missions and reported as an analytics resource event with where it came from.
// Also carries the player-level event and the progression events of the challenge ladder.

#include <string>
#include <string_view>

#include "engine/event/event.h"

namespace game {

class EventsManager {
 public:
  EventsManager() = delete;

  // Raised after every change of the gems, then of the gold.
  static inline engine::Event<> OnGemValueChanged;
  static inline engine::Event<> OnGoldValueChanged;
  // The new level, raised by the player stats at each level-up.
  static inline engine::Event<int> OnPlayerLevelChanged;

  // The context every change of the two operations below is reported in.
  static constexpr std::string_view kContext = "Gameplay";

  // Adds `value` (negative to spend). Affordability is the caller's test: a change is never refused
  // and the balance never clamped at zero. `origin` is the short fixed text naming the change
  // ("upgrade_power"). The gem count saturates at the limits of a 32-bit integer instead of wrapping.
  static void GemValueChanged(int value, std::string_view origin);
  static void GoldValueChanged(double value, std::string_view origin);

  // A step of the challenge ladder against opponent `opponentId`: 1 start, 2 complete, 3 fail.
  static void SendProgressionEvent(int status, int opponentId);

  // "1_Bronze", "2_Silver", "3_Gold" by the challenge rank reached against the opponent, else "Unknown".
  static std::string RankText(int opponentId);
  // The index, "_" and the opponent's name key ("3_shepherd"); "Unknown" stands for the key of an
  // index outside the roster.
  static std::string NameText(int opponentId);
  // The same text appended to `out`, which keeps its storage.
  static void AppendNameText(int opponentId, std::string& out);

 private:
  static void SendResourceEvent(std::string_view resourceName, double amount, double balance,
                                std::string_view origin, std::string_view context);
};

}  // namespace game
