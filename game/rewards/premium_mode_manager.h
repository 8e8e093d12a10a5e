#pragma once
// The premium daily bonus: gems on the first start of each new day (by the device's date), paid a little
// after the game settings are loaded, with a burst of gem pick-ups.

#include "engine/scene/behaviour.h"
#include "engine/text/date_time.h"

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

  // Gems paid by this start (0 when the day was not new).
  int paidGems() const { return paidGems_; }

 private:
  // The last-played date as this launch found it: the game manager moves the stored one to today at
  // every focus change, which may come before the check runs.
  engine::DateTime lastPlayedAtLaunch_;
  bool initialized_ = false;
  bool checked_ = false;
  int paidGems_ = 0;
};

}  // namespace game
