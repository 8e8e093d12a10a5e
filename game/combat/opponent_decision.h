#pragma once
// The opponent's choices, apart from the scene: how long it waits before its next decision and what it
// decides. Kept pure (the random source is handed in) so the odds can be checked without a fight.

#include "engine/random/random.h"
#include "game/combat/balancing_config.h"

namespace game {

enum class OpponentAction { Attack = 1, Defense = 2, Avoid = 3, Rest = 4 };

struct OpponentDecision {
  // Seconds until the next decision. `balanced` is the fought entry's record when the balancing switch
  // is on, null when it is off; `entry` is the fought roster index.
  static float AttackInterval(engine::Random& random, bool challenge, const OpponentBalancedData* balanced,
                              int entry);

  // The weights (attack, defence, dodge) out of 100: the built-in 60/10/10, or the record's weights
  // scaled to 100 in integer division.
  struct Weights {
    int attack = 60, defense = 10, avoid = 10;
  };
  static Weights WeightsOf(const OpponentBalancedData* balanced);

  // One decision from the roll of 0-99 and, when the player has been landing hits, the reaction draw.
  static OpponentAction Decide(engine::Random& random, const Weights& weights, int hitCount, bool onlyAttack);
};

}  // namespace game
