/*
 * Holds the state and entry points of the upgrade panel, where one row index from 0 to 6 ties
 * together the frames, names, texts, button flags and prices. A purchase through UpgradeBtn is
 * checked against prices kept in _upgradeCost, not worked out on demand. Code that changes a saved
 * price or the cost relic therefore has to call UpdateUpgradeCost before those prices are right
 * again.
 */
#pragma once
// The stat upgrades: seven rows bought with gold (one with gems), their geometric prices, the gain of
// each purchase, the purchase itself with its refusals and reports, hold-to-repeat, and the panel's
// texts. Values, levels and prices live in the save.

#include <array>
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class UpgradeFrame;

class UpgradeManager : public engine::Behaviour {
 public:
  static inline UpgradeManager* instance = nullptr;
  static constexpr int kRows = 7;
  static constexpr double kHoldDelay = 0.2;

  // Static, so listeners can subscribe without a manager instance.
  static inline engine::Event<> PowerUpgrade, HealthUpgrade, StaminaUpgrade;

  UpgradeManager();
  ~UpgradeManager() override;

  // Localization keys.
  std::string attackPowerID = "attack_power", criticalAttackPowerID = "critical_attack_power",
              criticalAttackProbaID = "critical_attack_probability", healthID = "health",
              staminaID = "stamina", superCriticalPowerID = "super_critical_power",
              superCriticalProbaID = "super_critical_probability", maximumID = "maximum", secID = "sec",
              unlockCriticalProbaID = "100_critical_probability";

  // Scene references.
  engine::Node* menuButton = nullptr;
  engine::Node* upgradePanel = nullptr;
  // Row order: attack power, critical power, critical chance, health, stamina, super critical
  // power, super critical chance.
  std::array<UpgradeFrame*, kRows> upgradeFrames{};
  std::vector<engine::Node*> lockImage;
  std::vector<engine::Text*> lockText;
  std::string btnBlue = "button/blue", btnGrey = "button/grey", btnYellow = "button/yellow";

  std::array<std::string, kRows> upgradeName;

  int SuperCriticalGemCost() const { return _superCriticalGemCost; }
  const std::array<double, kRows>& upgradeCost() const { return _upgradeCost; }

  void Start() override;
  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

  void UpgradeBtn(int num);
  void IsUpgradeBtnDownBtn(int num);
  void IsUpgradeBtnDownTrue();
  void IsUpgradeBtnUp();
  void UpdateUpgradeCost();
  void UpgradeNameInfoSetting();
  void UpdateText();
  void UpdateUpgradePanelText();
  void MenuButtonOnOff();

  double GetPowerIncrease() const;
  float GetCritPowerIncrease() const;
  int GetCritProbaIncrease() const;
  int GetMaxHpIncrease() const;
  int GetMaxStaminaIncrease() const;
  float GetSuperCritPowerIncrease() const;
  int GetSuperCritProbaIncrease() const;

 private:
  void MaximumState(UpgradeFrame& frame);

  std::array<std::string, kRows> _upgradeInfo;
  std::array<bool, kRows> _isUpgradeBtnDown{};
  int _btnNum = 0;
  // Growth of the unrounded price in the save: attack power goes from 10 to about 10.3, which is
  // still charged as 10.
  float _upgradePow = 1.03f;
  // Growth for the chance rows: a price of 5000 becomes about 5350.
  float _upgradeProbabilityPow = 1.07f;
  // Flat price, never multiplied: 25 gems pay for two purchases and leave 5.
  int _superCriticalGemCost = 10;
  std::array<double, kRows> _upgradeCost{};
};

}  // namespace game
