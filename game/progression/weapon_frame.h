#pragma once
// A row of the weapon list: what the rank multiplies (attack power, gold and EXP gain) and, above rank
// E, how much stamina it saves; equipping and combining go through the item manager's rules.

#include <string>
#include <string_view>

#include "game/progression/item_frame.h"

namespace game {

class WeaponSetting;

class WeaponFrame : public ItemFrame {
 public:
  static constexpr std::string_view attackPowerID = "attack_power";
  static constexpr std::string_view goldAcquisitionID = "gold_acquisition";
  static constexpr std::string_view expAcquisitionID = "exp_acquisition";
  static constexpr std::string_view counterID = "counter_1";
  static constexpr std::string_view staminaConsumptionID = "stamina_consumption";

  WeaponSetting* setting = nullptr;

  void UpdateUI() override;
  void OnEquipClick() override;
  void OnCombineClick() override;
  std::string GetInfoText() const;
  void Inspect(engine::Inspector& inspector) const override;
};

}  // namespace game
