/*
 * Reads and writes a weapon rank's saved copy count and feeds it, with the rank's id, into the
 * shared buff formula, using built-in factors unless balancing is on.
 */
#include "game/progression/weapon_setting.h"

#include "game/combat/balancing_config.h"

namespace game {

int WeaponSetting::Sum() const {
  return ReadSum("weaponSum", rank);
}

void WeaponSetting::SetSum(int value) {
  WriteSum("weaponSum", rank, value);
}

float WeaponSetting::Buff() const {
  float base = 4.5f;
  float indexMultiplier = 0.1f;
  if (BalancingOn()) {
    const BalancingConfig& tuning = Tuning();
    base = tuning.weaponBuffBase;
    indexMultiplier = tuning.weaponBuffIndexMultiplier;
  }
  return CompoundedBuff(ID(), Sum(), base, indexMultiplier);
}

}  // namespace game
