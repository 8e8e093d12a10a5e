#pragma once
// A costume rank of the catalogue. Its copies are saved under "costumeSum" + the rank's name, and
// its buff, once equipped, multiplies maximum hit points and maximum stamina.

#include "game/progression/item_setting.h"

namespace game {

class CostumeSetting : public ItemSetting {
 public:
  using ItemSetting::ItemSetting;

  int Sum() const override;
  void SetSum(int value) override;
  // Rank E is always 1; see CompoundedBuff. The rank factor is 4.5 + 0.1 i, or costumeBuffBase +
  // costumeBuffIndexMultiplier × i of the balancing configuration while balancing is on.
  float Buff() const override;
};

}  // namespace game
