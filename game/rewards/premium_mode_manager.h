#pragma once
// The premium daily bonus: gems once per trusted day, a little after the game settings are loaded on
// the first start of the day, or as the trusted day turns while the game runs, with a burst of gem
// pick-ups. The device's date plays no part: setting it back or forward pays nothing.

#include "engine/scene/behaviour.h"

namespace game {

class PremiumModeManager : public engine::Behaviour {
 public:
  static inline PremiumModeManager* instance = nullptr;
  static constexpr double kCheckDelaySeconds = 2;
  static constexpr int kGemEffects = 30;
  static constexpr int kDefaultGems = 400;

  PremiumModeManager();
  ~PremiumModeManager() override;

  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  // Once the game settings are loaded: the check, a little later.
  void Init();
  // The HUD's menu refresh; the bonus has no button.
  void MenuButtonOnOff(bool /*show*/) {}
  void CheckDailyGems();

  // Gems paid in this run of the scene (0 while no new day came).
  int paidGems() const { return paidGems_; }

 private:
  void PayIfDue();

  bool initialized_ = false;
  bool checking_ = false;
  int paidGems_ = 0;
};

}  // namespace game
