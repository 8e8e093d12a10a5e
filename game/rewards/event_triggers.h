#pragma once
// The progress conditions the signal cues follow, and their names as they appear in saved keys.

#include <array>
#include <string_view>

namespace game {

enum class EventTriggers {
  OnPowerUpgradeLevelReached = 0,
  OnStaminaUpgradeLevelReached = 1,
  OnHPUpgradeLevelReached = 2,
  OnFirstChallengeWin = 3,
  OnCostumeWeaponLevelReached = 4,
};

inline constexpr int kEventTriggerCount = 5;

inline constexpr std::array<std::string_view, kEventTriggerCount> kEventTriggerNames = {
    "OnPowerUpgradeLevelReached", "OnStaminaUpgradeLevelReached", "OnHPUpgradeLevelReached",
    "OnFirstChallengeWin", "OnCostumeWeaponLevelReached"};

inline constexpr std::string_view EventTriggerName(EventTriggers trigger) {
  const int index = static_cast<int>(trigger);
  return index >= 0 && index < kEventTriggerCount ? kEventTriggerNames[static_cast<size_t>(index)] : "";
}

}  // namespace game
