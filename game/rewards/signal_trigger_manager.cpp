/*
 * Turns the player's progress into yes-or-no conditions and passes them to the signal receivers. A
 * game event re-evaluates one condition, while the start, a late config load and a newly enabled
 * receiver re-evaluate all of them. An evaluation goes through Compute, which checks DataCtrl
 * against the thresholds, and then RaiseCondition, which stores the status, notifies listeners and
 * calls the receivers.
 */
#include "game/rewards/signal_trigger_manager.h"

#include <cstdlib>
#include <vector>

#include "engine/scene/node.h"
#include "game/combat/challenge_manager.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/upgrade_manager.h"
#include "game/rewards/signal_trigger_receiver.h"

namespace game {

SignalTriggerManager::SignalTriggerManager() {
  if (Instance == nullptr) Instance = this;
}

SignalTriggerManager::~SignalTriggerManager() {
  if (Instance == this) Instance = nullptr;
}

// A second manager destroys its node and subscribes to nothing, so an event is not evaluated
// twice.
void SignalTriggerManager::Awake() {
  if (Instance != this) {
    node().Destroy();
    return;
  }
  Listen(UpgradeManager::PowerUpgrade.Subscribe(
      [this] { Evaluate(EventTriggers::OnPowerUpgradeLevelReached); }));
  Listen(UpgradeManager::StaminaUpgrade.Subscribe(
      [this] { Evaluate(EventTriggers::OnStaminaUpgradeLevelReached); }));
  Listen(
      UpgradeManager::HealthUpgrade.Subscribe([this] { Evaluate(EventTriggers::OnHPUpgradeLevelReached); }));
  Listen(ChallengeManager::ChallengeBeat.Subscribe([this] { Evaluate(EventTriggers::OnFirstChallengeWin); }));
  Listen(GachaManager::gachaPurchased.Subscribe(
      [this] { Evaluate(EventTriggers::OnCostumeWeaponLevelReached); }));
  // A receiver starts with every status false, so one that appears late needs the whole set sent
  // again.
  Listen(SignalTriggerReceiver::OnReceiverEnabled.Subscribe([this] { EvaluateAll(); }));
}

void SignalTriggerManager::Start() {
  GameConfig* config = GameConfig::Instance;
  if (config != nullptr && !config->isInit) {
    // Until the remote settings load, the cues run on the scene's thresholds; this callback then
    // repeats the evaluation with the loaded ones.
    configLoaded_ = config->OnConfigLoaded.Subscribe([this] {
      ReadSettings();
      EvaluateAll();
    });
  }
  ReadSettings();
  EvaluateAll();
}

void SignalTriggerManager::ReadSettings() {
  const GameConfig* config = GameConfig::Instance;
  if (config == nullptr) return;
  // An unreadable remote value comes as -1, and no level or gap is below 0: such a threshold would hold
  // its cue on for good. Below 1 the scene's own threshold stays.
  if (config->signalUpgradeLevel >= 1) UpgradesLevelThreshold = config->signalUpgradeLevel;
  if (config->signalHighestCostumeWeapon >= 1)
    HighestUnlockedCostumeWeapon = config->signalHighestCostumeWeapon;
}

bool SignalTriggerManager::Compute(EventTriggers condition) const {
  switch (condition) {
    case EventTriggers::OnPowerUpgradeLevelReached:
      return DataCtrl::PlayerPowerLv >= UpgradesLevelThreshold;
    case EventTriggers::OnStaminaUpgradeLevelReached:
      return DataCtrl::PlayerMaxStaminaLv >= UpgradesLevelThreshold;
    case EventTriggers::OnHPUpgradeLevelReached:
      return DataCtrl::PlayerMaxHpLv >= UpgradesLevelThreshold;
    case EventTriggers::OnFirstChallengeWin:
      return DataCtrl::ChallengeLv >= FirstChallengeWin;
    case EventTriggers::OnCostumeWeaponLevelReached:
      // The sign is dropped so that a lag on either side counts: costume 2 and weapon 5 give 3,
      // which reaches a threshold of 2.
      return std::abs(DataCtrl::CostumeGachaLv - DataCtrl::WeaponGachaLv) >= HighestUnlockedCostumeWeapon;
  }
  return false;
}

void SignalTriggerManager::Evaluate(EventTriggers condition) {
  RaiseCondition(condition, Compute(condition));
}

// Counts through the enum's values, so they have to run from 0 without gaps.
void SignalTriggerManager::EvaluateAll() {
  for (int c = 0; c < kEventTriggerCount; ++c) Evaluate(static_cast<EventTriggers>(c));
}

// Receivers are called even when the status is unchanged. It is stored first, so a listener that
// asks Status gets the new value. The condition indexes the arrays unchecked and must lie below
// kEventTriggerCount.
void SignalTriggerManager::RaiseCondition(EventTriggers condition, bool status) {
  const auto index = static_cast<size_t>(condition);
  status_[index] = status;
  notifications[index].Raise(condition, status);
  // A copy: a cue's handler may create or destroy receivers.
  const std::vector<SignalTriggerReceiver*> receivers = SignalTriggerReceiver::All();
  for (SignalTriggerReceiver* receiver : receivers) receiver->Evaluate(condition, status);
}

void SignalTriggerManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("UpgradesLevelThreshold", UpgradesLevelThreshold);
  inspector.Field("FirstChallengeWin", FirstChallengeWin);
  inspector.Field("HighestUnlockedCostumeWeapon", HighestUnlockedCostumeWeapon);
  inspector.Field("status", std::vector<bool>(status_.begin(), status_.end()));
}

}  // namespace game
