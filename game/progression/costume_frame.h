#pragma once
// A row of the costume (armour) list: what the rank multiplies (hit points and stamina) and, above rank
// E, how much less damage a block lets through; equipping and combining go through the item manager.

#include <string>
#include <string_view>

#include "game/progression/item_frame.h"

namespace game {

class CostumeSetting;

class CostumeFrame : public ItemFrame {
 public:
  static constexpr std::string_view healthID = "health";
  static constexpr std::string_view staminaID = "stamina";
  static constexpr std::string_view counterID = "counter_1";
  static constexpr std::string_view damageOnBlockID = "damage_block";

  CostumeSetting* setting = nullptr;

  void UpdateUI() override;
  void OnEquipClick() override;
  void OnCombineClick() override;
  std::string GetInfoText() const;
  void Inspect(engine::Inspector& inspector) const override;
};

}  // namespace game
