#pragma once
// One of the ten relics: its id, its icon, and what its level is worth. The spare copies and the level
// live in the save store ("relicSum07", "relicLv07"); level 0 means the relic is not owned yet, and
// each level adds to one stat, as the table in Buff says.

#include <span>
#include <string>
#include <string_view>

namespace game {

class RelicSetting {
 public:
  static constexpr std::string_view goldAcquisitionID = "gold_acquisition";
  static constexpr std::string_view expAcquisitionID = "exp_acquisition";
  static constexpr std::string_view upgradeCostID = "upgrade_cost";
  static constexpr std::string_view feverPowerID = "fever_power";
  static constexpr std::string_view attackSpeedCounterAttackID = "attack_speed_counter_attack";

  static constexpr int kRelicCount = 10;
  // The super-critical relic: it cannot be drawn, and its frame is hidden, until critical probability
  // reaches 1000.
  static constexpr int kSuperCriticalRelicId = 9;
  // Refining stops at the player's level, so no honest save holds a higher level than the player can
  // reach; an edited one is read as this.
  static constexpr int kMaxLevel = 1000;

  RelicSetting() = default;
  RelicSetting(int id, std::string iconId) : ID(id), icon(std::move(iconId)) {}

  int ID = 0;        // 0 to 9
  std::string icon;  // sprite id, "icon/relic/0"

  // Spare copies; a negative count reads and is stored as 0.
  int Sum() const;
  void SetSum(int value);
  // Read and stored within 0 and kMaxLevel.
  int Level() const;
  void SetLevel(int value);

  // Single precision, by ID: 0 attack power, 1 critical power, 2 maximum hit points, 3 maximum stamina,
  // 4 gold gain, 5 EXP gain and 9 super critical power give 1 + 0.1 × level; 6 attack speed and
  // counter-attack and 8 fever power give 0.01 × level; 7 upgrade prices give 1 − 0.001 × level.
  // Another ID logs an error and reads 1.
  float Buff() const;

  // The effect line of the relic frame: the stat's name, a line break and the bonus ("+30%", "-0.1%").
  // `upgradeName` holds the upgrade panel's localized row names, which name relics 0 to 3 and 9 (rows
  // 0, 1, 3, 4 and 5); a missing row reads empty. The other names come from the localization.
  std::string InfoText(std::span<const std::string> upgradeName) const;
};

}  // namespace game
