/*
 * Decides which of the menu's three red dots are lit, by polling rather than by listening for
 * changes. Start settles whether daily missions count and launches a routine that calls
 * CheckMarkers each step, and CheckMarkers asks three static rules that read the current balances
 * and progress. Nothing is cached between looks, so a dot may lag a change by up to one step.
 */
#include "game/rewards/call_icon_manager.h"

#include "engine/scene/node.h"
#include "game/combat/opponent_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/progression/upgrade_manager.h"
#include "game/rewards/achieve_manager.h"
#include "game/rewards/daily_mission_manager.h"

namespace game {
namespace {

// Critical chance is counted in tenths of a percent: 1000 is certain.
constexpr int kCertain = 1000;

// Touches the node only when its state differs, since this runs ten times a second.
void Show(engine::Node* marker, bool shown) {
  if (marker != nullptr && marker->activeSelf() != shown) marker->SetActive(shown);
}

}  // namespace

void CallIconManager::Start() {
  GameConfig* config = GameConfig::Instance;
  // If the settings are still loading, the flag keeps its default of false, and mission rewards
  // light no dot until the load event arrives.
  if (config != nullptr && config->isInit) {
    dailyMissionsEnabled = config->enableDailyMissions;
  } else if (config != nullptr) {
    Listen(config->OnConfigLoaded.Subscribe(
        [this] { dailyMissionsEnabled = GameConfig::Instance->enableDailyMissions; }));
  }
  StartCoroutine(MarkerRoutine());
}

engine::Routine CallIconManager::MarkerRoutine() {
  for (;;) {
    CheckMarkers();
    co_await engine::WaitForSeconds(kStepSeconds);
  }
}

bool CallIconManager::UpgradeAvailable() {
  const UpgradeManager* upgrades = UpgradeManager::instance;
  if (upgrades == nullptr) return false;
  const auto& cost = upgrades->upgradeCost();
  const double gold = DataCtrl::Gold;
  const int chance = DataCtrl::PlayerCriticalProbability;
  // Entry 2 is the critical chance, which gold can no longer raise at 1000; from then on the
  // gem-paid upgrade takes its place in the test.
  return gold >= cost[0] || gold >= cost[1] || (gold >= cost[2] && chance < kCertain) || gold >= cost[3] ||
         gold >= cost[4] || (chance == kCertain && DataCtrl::Gem >= upgrades->SuperCriticalGemCost());
}

bool CallIconManager::AchieveAvailable(bool dailyMissionsEnabled) {
  if (AchieveManager::AnyClaimable()) return true;
  return dailyMissionsEnabled && DailyMissionManager::instance != nullptr &&
         DailyMissionManager::instance->hasClaimable;
}

bool CallIconManager::OpponentAvailable() {
  const OpponentData* roster = OpponentData::instance;
  const int current = DataCtrl::CurrentOpponent;
  const bool last = roster != nullptr && current == roster->availableOpponentLimit - 1;
  // On the last available opponent one number is skipped. With a limit of 10, opponent 3 looks at
  // 4 and needs ChallengeLv 5 or more, while opponent 9 looks at 11 and needs at least 12.
  const int n = last ? current + 2 : current + 1;
  return n < DataCtrl::ChallengeLv;
}

void CallIconManager::CheckMarkers() {
  if (GameManager::InChallenge()) {
    Show(CallIconUpgrade, false);
    Show(CallIconAchieve, false);
    Show(CallIconOpponent, false);
    return;
  }
  Show(CallIconUpgrade, UpgradeAvailable());
  Show(CallIconAchieve, AchieveAvailable(dailyMissionsEnabled));
  Show(CallIconOpponent, OpponentAvailable());
}

void CallIconManager::Inspect(engine::Inspector& inspector) const {
  auto shown = [](const engine::Node* marker) { return marker != nullptr && marker->activeSelf(); };
  inspector.Field("upgrade", shown(CallIconUpgrade));
  inspector.Field("achieve", shown(CallIconAchieve));
  inspector.Field("opponent", shown(CallIconOpponent));
  inspector.Field("dailyMissionsEnabled", dailyMissionsEnabled);
}

}  // namespace game
