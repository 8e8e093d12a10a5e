/*
 * Supplies the costume side of an item setting: where its copies are stored and which numbers its
 * buff is built from.
 */
#include "game/progression/costume_setting.h"

#include "game/combat/balancing_config.h"

namespace game {

int CostumeSetting::Sum() const {
  return ReadSum("costumeSum", rank);
}

// Must use the same key prefix and rank as Sum, or written copies would not be read back.
void CostumeSetting::SetSum(int value) {
  WriteSum("costumeSum", rank, value);
}

// Without balancing, id 3 has a rank factor of 4.5 + 0.1 * 3 = 4.8.
float CostumeSetting::Buff() const {
  float base = 4.5f;
  float indexMultiplier = 0.1f;
  if (BalancingOn()) {
    const BalancingConfig& tuning = Tuning();
    base = tuning.costumeBuffBase;
    indexMultiplier = tuning.costumeBuffIndexMultiplier;
  }
  return CompoundedBuff(ID(), Sum(), base, indexMultiplier);
}

}  // namespace game
