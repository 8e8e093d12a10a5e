#pragma once
// The game's remotely tunable settings. Each starts at the value the scene gives it and is overwritten
// once, from the remote configuration, when the SDK reports the remote values final (on success and on
// failure alike). Readers take the values when they need them; those that must wait for the remote
// values subscribe to OnConfigLoaded, or act at once when isInit is already true.

#include <string>

#include "engine/event/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"

namespace game {

class GameConfig : public engine::Behaviour {
 public:
  static inline GameConfig* Instance = nullptr;
  static constexpr double kWatchdogSeconds = 10;

  ~GameConfig() override;

  engine::Event<> OnConfigLoaded;
  bool isInit = false;

  // In the order the remote update reads them.
  bool useBalancing = false;
  float parryWindowDuration = 0;
  float parryStaminaPercentCost = 0;
  int dailyExtraMissionAmount = 4;
  int dailyExtraMissionReward = 25;
  bool enableDailyMissions = false;
  bool useNewProgressionLoop = false;
  float windUpDuration = 0;
  std::string dailyRewardAmount = "100_200_200_300_500_100_200_300_300_1000";
  bool inputTutorial = false;
  int premiumDailyGems = 400;
  bool resourceEvents = false;
  int signalUpgradeLevel = 5;
  int signalHighestCostumeWeapon = 2;

  void Awake() override;
  void Inspect(engine::Inspector& inspector) const override;

  // The remote update; `result` (whether the remote values arrived) does not matter: the table holds
  // fetched values over defaults either way.
  void SetupConfigs(bool result);

 private:
  engine::Routine LoadWatchdog();
};

}  // namespace game
