#pragma once
// A weapon rank of the catalogue. Its copies are saved under "weaponSum" + the rank's name, and
// its buff, once equipped, multiplies attack power, gold gain and EXP gain.

#include "game/progression/item_setting.h"

namespace game {

class WeaponSetting : public ItemSetting {
 public:
  using ItemSetting::ItemSetting;

  int Sum() const override;
  void SetSum(int value) override;
  // Rank E is always 1; see CompoundedBuff. The rank factor is 4.5 + 0.1 i, or weaponBuffBase +
  // weaponBuffIndexMultiplier × i of the balancing configuration while balancing is on.
  float Buff() const override;
};

}  // namespace game
