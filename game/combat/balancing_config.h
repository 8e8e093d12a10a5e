#pragma once
// The tuning numbers of the fight and the progression: roster growth, the player's formulas, upgrade
// prices, item buffs and each opponent's behaviour. Read whenever needed (never cached) by the code that
// uses them while the balancing switch of the game settings is on. Loaded from content/balancing.json;
// the defaults here are the built-in ones a file may override.

#include <vector>

namespace game {

// How one roster entry behaves in a fight.
struct OpponentBalancedData {
  int id = 0;
  float trainingActionIntervalMin = 0.1f;
  float trainingActionIntervalMax = 1.5f;
  float challengeActionIntervalMin = 0.1f;
  float challengeActionIntervalStartValue = 1.0f;
  float challengeActionIntervalIndexMultiplier = 0.1f;
  int attackWeight = 60;
  int restWeight = 20;
  int defenseWeight = 10;
  int avoidWeight = 10;
};

struct BalancingConfig {
  float costumeBuffBase = 4.5f, costumeBuffIndexMultiplier = 0.1f;
  float weaponBuffBase = 4.5f, weaponBuffIndexMultiplier = 0.1f;
  float upgradeCostMultiplier = 1.03f, upgradeProbabilityCostMultiplier = 1.07f;
  float upgradePowerStepSize = 100, upgradePowerIncrementStep = 1;
  float upgradeCritPowerStepSize = 100, upgradeCritPowerIncrementStep = 1;
  float upgradeCritProbaStepSize = 100, upgradeCritProbaIncrementStep = 1;
  float upgradeMaxHpStepSize = 100, upgradeMaxHpIncrementStep = 1;
  float upgradeMaxStaminaStepSize = 100, upgradeMaxStaminaIncrementStep = 1;
  float upgradeSuperCritPowerStepSize = 100, upgradeSuperCritPowerIncrementStep = 1;
  float upgradeSuperCritProbaStepSize = 100, upgradeSuperCritProbaIncrementStep = 1;
  float playerLvlBuffMultiplier = 0.01f, playerLvlBuffBonus = 1;
  float counterDamagePower = 1.5f, defenseDamagePower = 0.2f;
  float feverBuffBaseFeverOn = 1.5f, feverBuffBaseFeverOff = 1;
  float playerAttackSpeedSumBaseFeverOn = 1.5f, playerAttackSpeedSumBaseFeverOff = 1;
  float staminaReduceBuffIndexMultiplier = 0.02f, defenseBuffIndexMultiplier = 0.03f;
  float attackCostMultiplier = 0.5f, defenseCostMultiplier = 0.1f, avoidCostMultiplier = 0.2f;
  float staminaChargingWhenExhaustedMultiplier = 0.2f, staminaChargingMultiplier = 0.1f;
  float hpRegenWhenExhaustedMultiplier = 0.2f, hpRegenMultiplier = 0.01f;
  float playerAnimSpeedFeverOn = 1.5f, playerAnimSpeedFeverOff = 1;
  float goldModeRewardOpponentMultiplier = 1;
  float firstOpponentPower = 1, firstOpponentMaxHp = 15, firstOpponentGoldReward = 10,
        firstOpponentExpReward = 5;
  float opponentPowerMultiplierBase = 3.1f, opponentPowerIndexMultiplier = 0.01f;
  float opponentMaxHpMultiplier = 3.5f, opponentGoldRewardMultiplier = 4.2f, opponentExpRewardMultiplier = 4;
  std::vector<OpponentBalancedData> opponentDatas = std::vector<OpponentBalancedData>(10);
};

}  // namespace game
