/*
 * Keeps one settings object and replaces its scene values with the remote ones a single time.
 * Awake subscribes SetupConfigs to the remote module's completion and starts a watchdog beside it;
 * the two share isInit, which SetupConfigs sets and the watchdog tests. If it is still false when
 * the wait ends, the watchdog opens the fight buttons and reports an analytics event, while the
 * subscription stays in place for a late completion.
 */
#include "game/core/game_config.h"

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "game/combat/player_controller.h"
#include "game/core/keep_first_instance.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/remote_config/hx_remote_config.h"

namespace game {

using halvex::HXRemoteConfig;

// A rejected duplicate is destroyed as well, and it must not clear the pointer to the instance
// that was kept.
GameConfig::~GameConfig() {
  if (Instance == this) Instance = nullptr;
}

void GameConfig::Awake() {
  // A duplicate leaves here, before it could subscribe or start a second watchdog that would
  // report on its own.
  if (!KeepFirstInstance(Instance, *this)) return;
  // The completion is not replayed, so this must be subscribed before the remote module completes.
  if (halvex::HXModuleCallbacks* callbacks = HXRemoteConfig::Callbacks()) {
    Listen(callbacks->OnInitialized.Subscribe([this](bool result) { SetupConfigs(result); }));
  }
  StartCoroutine(LoadWatchdog());
}

void GameConfig::SetupConfigs(bool /*result*/) {
  // The first completion wins. The flag is set before the values are read, and a repeated report
  // changes nothing and raises nothing.
  if (isInit) return;
  isInit = true;
  useBalancing = HXRemoteConfig::GetBooleanValue("UseBalancing");
  parryWindowDuration = HXRemoteConfig::GetFloat("ParryWindowDuration");
  parryStaminaPercentCost = HXRemoteConfig::GetFloat("ParryStaminaPercent");
  dailyExtraMissionAmount = HXRemoteConfig::GetIntValue("DailyExtraMissionRewardAmount");
  dailyExtraMissionReward = HXRemoteConfig::GetIntValue("DailyExtraMissionReward");
  enableDailyMissions = HXRemoteConfig::GetBooleanValue("DailyMissions");
  useNewProgressionLoop = HXRemoteConfig::GetBooleanValue("NewProgressionLoop");
  windUpDuration = HXRemoteConfig::GetFloat("WindUpDuration");
  dailyRewardAmount = HXRemoteConfig::GetStringValue("DailyRewardAmount");
  inputTutorial = HXRemoteConfig::GetBooleanValue("InputTutorial");
  premiumDailyGems = HXRemoteConfig::GetIntValue("PremiumDailyGems");
  // Zero, a negative number or a text that is no number: the default, never a bonus that takes gems.
  if (premiumDailyGems <= 0) premiumDailyGems = 400;
  resourceEvents = HXRemoteConfig::GetBooleanValue("ResourceEvents");
  signalUpgradeLevel = HXRemoteConfig::GetIntValue("UpgradesLevelThresholdSignal");
  signalHighestCostumeWeapon = HXRemoteConfig::GetIntValue("HighestCostumeWeaponSignal");
  engine::Log::Info("[REMOTE CONFIG] Config loaded");
  // Raised last, so subscribers find the complete set of values and isInit already true.
  if (OnConfigLoaded.SubscriberCount() > 0) OnConfigLoaded.Raise();
}

engine::Routine GameConfig::LoadWatchdog() {
  co_await engine::WaitForSeconds(kWatchdogSeconds);
  // Tested once, after the wait: values that arrived in time end the routine without an event.
  if (isInit) co_return;
  // The fight buttons wait for the remote values; they open anyway. The update itself still runs if the
  // values come later (and opens them a second time).
  if (PlayerController::Instance != nullptr) PlayerController::Instance->InitActionButtons();
  halvex::HXAnalytics::NewDesignEvent("RemoteConfigNotLoaded", 0);
}

void GameConfig::Inspect(engine::Inspector& inspector) const {
  inspector.Field("isInit", isInit);
  inspector.Field("useBalancing", useBalancing);
  inspector.Field("parryWindowDuration", parryWindowDuration);
  inspector.Field("parryStaminaPercentCost", parryStaminaPercentCost);
  inspector.Field("dailyExtraMissionAmount", dailyExtraMissionAmount);
  inspector.Field("dailyExtraMissionReward", dailyExtraMissionReward);
  inspector.Field("enableDailyMissions", enableDailyMissions);
  inspector.Field("useNewProgressionLoop", useNewProgressionLoop);
  inspector.Field("windUpDuration", windUpDuration);
  inspector.Field("dailyRewardAmount", dailyRewardAmount);
  inspector.Field("inputTutorial", inputTutorial);
  inspector.Field("premiumDailyGems", premiumDailyGems);
  inspector.Field("resourceEvents", resourceEvents);
  inspector.Field("signalUpgradeLevel", signalUpgradeLevel);
  inspector.Field("signalHighestCostumeWeapon", signalHighestCostumeWeapon);
}

}  // namespace game
