#include "game/core/game_manager.h"

#include <algorithm>

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/store/pref_store.h"
#include "engine/ui/text.h"
#include "game/combat/fight_triggers.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/ui_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "halvex/remote_config/hx_remote_config_fetch.h"

namespace game {

GameManager::GameManager() {
  instance = this;
}

GameManager::~GameManager() {
  if (instance == this) instance = nullptr;
}

std::vector<double> GameManager::LvExpSetting(int levels) {
  std::vector<double> table(static_cast<size_t>(std::max(levels, 0)), 0.0);
  if (table.size() > 1) table[1] = 50;
  for (size_t level = 2; level < table.size(); ++level) table[level] = table[level - 1] * 2;
  return table;
}

void GameManager::Start() {
  gameMode = 0;
  lvExp = LvExpSetting(kMaxPlayerLevel);
  if (UIManager::instance != nullptr) UIManager::instance->ExpSliderSetting();
  if (TestText != nullptr) TestText->node().SetActive(isTest);
  StartCoroutine(PlayTimeRoutine());
  InitSetting();
}

engine::Routine GameManager::PlayTimeRoutine() {
  // The counter lives only as long as the scene: seconds of a scene that ends before the next full
  // minute do not count towards the mission.
  for (int seconds = 1;; ++seconds) {
    co_await engine::WaitForSeconds(1);
    DataCtrl::PlayTime = DataCtrl::PlayTime + 1;
    if (seconds % 60 == 0) DailyMissionManager::Report("D_Playtime", 1);
  }
}

void GameManager::OnApplicationFocus(bool /*hasFocus*/) {
  SetLastPlayedDate();
}

void GameManager::SetLastPlayedDate() {
  const engine::Device* device = engine().device();
  if (device == nullptr) return;
  const engine::DateTime today = device->Now().Date();
  if (DataCtrl::LastPlayedDate.Get().Date() == today) {
    engine::Log::Info("[DEBUG] Same day as last session.");
    return;
  }
  engine::Log::Info("[DEBUG] Set Last played date!");
  DataCtrl::LastPlayedDate = today;
}

void GameManager::InitSetting() {
  if (PlayerData::Instance != nullptr) PlayerData::Instance->PlayerReload();
  if (OpponentManager::instance != nullptr) OpponentManager::instance->OpponentReload(false);
}

void GameManager::ResetGame() {
  if (engine::PrefStore* store = engine().prefs()) store->DeleteAll();
  // A reset install is new in every respect: without this the next start would apply the old values
  // and keep the old A/B test as if it had been joined by this player.
  halvex::HXRemoteConfigFetch::RemoveCache();
  ReloadFromSave();
}

void GameManager::ReloadFromSave() {
  InitSetting();
  if (PlayerController::Instance != nullptr && PlayerController::Instance->playerAnim != nullptr) {
    PlayerController::Instance->playerAnim->SetBool(triggers::ToIdle, true);
  }
  if (OpponentManager::instance != nullptr && OpponentManager::instance->OpponentAnim != nullptr) {
    OpponentManager::instance->OpponentAnim->SetBool(triggers::ToIdle, true);
  }
  // Everything shown was computed from the save as it was: the stats and the HUD start over from it.
  if (PlayerData::Instance != nullptr) {
    PlayerData::Instance->CriticalAddedPow();
    PlayerData::Instance->UpdateAllPlayerDatas();
  }
  if (UIManager::instance != nullptr) {
    UIManager::instance->ExpSliderSetting();
    UIManager::instance->LvTextUpdate();
    UIManager::instance->UpdateTopUI();
  }
}

void GameManager::PreOpponentChange() {
  if (DataCtrl::ChallengeLv <= 1) return;
  DataCtrl::ChallengeLv = DataCtrl::ChallengeLv - 1;
  if (OpponentManager::instance != nullptr) OpponentManager::instance->UpdateOpponentPanel();
}

void GameManager::NextOpponentChange() {
  if (DataCtrl::ChallengeLv >= opponentCount) return;
  DataCtrl::ChallengeLv = DataCtrl::ChallengeLv + 1;
  if (OpponentManager::instance != nullptr) OpponentManager::instance->UpdateOpponentPanel();
}

void GameManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("gameMode", gameMode);
  inspector.Field("isTest", isTest);
  inspector.Field("lvExpEntries", lvExp.size());
  inspector.Field("playTime", DataCtrl::PlayTime.Get());
}

}  // namespace game
