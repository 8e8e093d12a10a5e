/*
 * Runs the achievement rows: each compares a running total in DataCtrl with its current target,
 * pays gems once the target is reached and then moves the target to the next step. Claimable is
 * the one test shared by the button sprites, AnyClaimable and the claim itself, and it reads
 * DataCtrl afresh on every call. A successful claim raises the target, pays the gems and redraws
 * the panel, in that order. UpdateAchievePanelOnOff opens and closes the window together with the
 * panel switcher, and SelectTab swaps the achievements with the daily missions.
 */
#include "game/rewards/achieve_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/big_number.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/option_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

// Numbers follow the running engine's culture; with no engine the invariant one keeps the
// formatting defined.
const engine::Culture& PlayerCulture() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->culture() : engine::Culture::Invariant();
}

std::string Big(double value) {
  return ChangeNumber(value, PlayerCulture());
}

const std::string& L(const std::string& key) {
  return LocalizationManager::Text(key);
}

// With no player data the limit is the largest int, so an ordinary level target does not read as
// finished.
int MaxLevel() {
  return PlayerData::Instance != nullptr ? PlayerData::Instance->playerMaxLv
                                         : std::numeric_limits<int>::max();
}

// Reads 0 without opponent data, so a challenge target of 0 or more takes the "complete" text and
// the roster is not touched.
int OpponentLimit() {
  return OpponentData::instance != nullptr ? OpponentData::instance->opponentLimit : 0;
}

void SetText(engine::Text* label, std::string text) {
  if (label != nullptr) label->text = std::move(text);
}

// A target raised without wrapping past the largest whole number.
int Raised(int target, int step) {
  // Comparing against the maximum minus the step keeps the test itself from overflowing. With a
  // step of 10, a target 5 below the maximum becomes the maximum.
  return target > std::numeric_limits<int>::max() - step ? std::numeric_limits<int>::max() : target + step;
}

// Targets are in seconds and climb 600, 1800, 3600, 7200, 10800: two fixed steps, then one more
// hour each time.
int NextPlayTimeTarget(int target) {
  if (target < 1800) return 1800;
  if (target < 3600) return 3600;
  return Raised(target, 3600);
}

// Climbs to 50, then 100, then by 100 each time, so 50 gives 100 and 100 gives 200.
double NextDestroyedTarget(double target) {
  if (target < 50) return 50;
  if (target < 100) return 100;
  return target + 100;
}

void Sound(const char* clip) {
  if (AudioManager::instance != nullptr) AudioManager::instance->PanelEfx(clip);
}

}  // namespace

AchieveManager::AchieveManager() {
  instance = this;
}

// Clears the pointer only if it still names this object, so a manager created later keeps its
// registration.
AchieveManager::~AchieveManager() {
  if (instance == this) instance = nullptr;
}

void AchieveManager::Start() {
  InitRewardButtons();
  Listen(OptionManager::OnLanguageChanged.Subscribe([this] {
    // A closed window can skip the redraw, since opening it rewrites the texts anyway.
    if (PanelOpen()) UpdateAchievePanel();
  }));
  if (AchievePanel != nullptr) AchievePanel->SetActive(false);
}

void AchieveManager::InitRewardButtons() {
  // Set again on every panel refresh, so this is the value that both the labels and the claims
  // use. The play time row pays a fixed 10 instead.
  rewardGem = 3;
  for (int row = 0; row < kRows; ++row)
    SetText(achieveFrames[static_cast<size_t>(row)].btnText,
            row == kPlayTimeRow ? "x 10" : fmt::format("x {}", rewardGem));
}

// The test has no side effects and does not need the panel to have been drawn. An unknown row
// number is simply not claimable.
bool AchieveManager::Claimable(int num) {
  switch (num) {
    case 0:
      return DataCtrl::PlayerLvl >= DataCtrl::AchieveLv;
    case 1:
      // Strictly less, unlike the other rows: a target of 4 becomes claimable when ChallengeLv
      // reaches 5, not at 4.
      return DataCtrl::AchieveChallengeLv < DataCtrl::ChallengeLv;
    case 2:
      return DataCtrl::RefineSum >= DataCtrl::AchieveRefineSum;
    case 3:
      return DataCtrl::WeaponGachaSum + DataCtrl::CostumeGachaSum + DataCtrl::RelicGachaSum >=
             DataCtrl::AchieveGachaSum;
    case kAdsRow:
      return false;  // the window hides this row, so it can be neither claimed nor counted
    case kPlayTimeRow:
      return DataCtrl::PlayTime >= DataCtrl::AchievePlayTime;
    case 6:
      return DataCtrl::DestroyedOpponentSum >= DataCtrl::AchieveDestroyedOpponentSum;
    default:
      return false;
  }
}

bool AchieveManager::AnyClaimable() {
  for (int row = 0; row < kRows; ++row) {
    if (Claimable(row)) return true;
  }
  return false;
}

// Only opening is refused during a challenge; closing goes through at any time.
void AchieveManager::UpdateAchievePanelOnOff(bool show) {
  if (show && GameManager::InChallenge()) {
    MessageManager::Show(15);  // like every other window, not during a duel
    return;
  }
  if (show) {
    halvex::HXAnalytics::NewDesignEvent("OpenPanel:Achievements", 0);
    if (PanelOnOffManager::instance != nullptr) {
      PanelOnOffManager::instance->AllPanelOff();
      // Closing it again shrinks the gem pool after the claims' bursts.
      PanelOnOffManager::instance->isAchievePanelOn = true;
    }
    // The rows are filled before the panel is activated below, so it appears with current values,
    // and it opens on the achievements tab.
    UpdateAchievePanel();
    OpenAchievementsPanel();
    // The opponent waits while the window covers the fight, as under the other windows.
    if (OpponentManager::instance != nullptr) OpponentManager::instance->SetIdleOnly(true);
  }
  if (AchievePanel != nullptr) AchievePanel->SetActive(show);
  // Closed through the panel switcher, which shrinks the gem pool back and resets the menu.
  if (!show && PanelOnOffManager::instance != nullptr && PanelOnOffManager::instance->isAchievePanelOn)
    PanelOnOffManager::instance->AllPanelOff();
}

bool AchieveManager::PanelOpen() const {
  return AchievePanel != nullptr && AchievePanel->activeSelf();
}

void AchieveManager::UpdateAchievePanel() {
  const int gachaSum = DataCtrl::WeaponGachaSum + DataCtrl::CostumeGachaSum + DataCtrl::RelicGachaSum;
  // Stores the sum of the three draw counters for other readers; Claimable adds them up itself and
  // does not rely on this copy.
  DataCtrl::GachaSum = gachaSum;
  auto info = [this](int row) { return achieveFrames[static_cast<size_t>(row)].infoText; };

  const int levelTarget = DataCtrl::AchieveLv;
  SetText(info(0), levelTarget < MaxLevel() ? fmt::format("{} : Lv.{}", L(reachLevelID), levelTarget)
                                            : L(levelAchievedID));
  // The challenge line names the rung whose win it pays for: rung n of the ladder is roster entry n
  // (entry 0, the training partner, is never fought in a challenge).
  const int challengeTarget = DataCtrl::AchieveChallengeLv;
  if (challengeTarget < OpponentLimit()) {
    const std::vector<std::string>& names = OpponentData::instance->opponentName;
    // A negative target is raised to 0 before the cast, which would otherwise turn it into a huge
    // index. An entry past the end of the roster gives an empty name.
    const size_t entry = static_cast<size_t>(std::max(challengeTarget, 0));
    SetText(info(1), fmt::format("{} : {}", L(succedEnemyID), entry < names.size() ? names[entry] : ""));
  } else {
    SetText(info(1), L(battleCompleteID));
  }
  auto counted = [](double total, double target, const std::string& unit) {
    return fmt::format("{}{} / {}{}", Big(total), L(unit), Big(target), L(unit));
  };
  SetText(info(2), counted(DataCtrl::RefineSum, DataCtrl::AchieveRefineSum, counter2ID));
  SetText(info(3), counted(gachaSum, DataCtrl::AchieveGachaSum, counter2ID));
  SetText(info(4), counted(DataCtrl::AdsSum, DataCtrl::AchieveAdsSum, counter2ID));
  const int seconds = DataCtrl::PlayTime;
  const int playTarget = DataCtrl::AchievePlayTime;
  // The two targets below an hour are shown in minutes: 750 seconds against 600 reads 12 / 10.
  if (playTarget == 600 || playTarget == 1800) {
    SetText(info(5), fmt::format("{}{} / {}{}", seconds / 60, L(minutesID), playTarget / 60, L(minutesID)));
  } else {
    // From an hour up, progress shows hours and leftover minutes while the target shows whole
    // hours: 4500 seconds against 3600 reads 1 hour 15 minutes / 1 hour.
    SetText(info(5), fmt::format("{}{} {}{} / {}{}", seconds / 3600, L(hoursID), seconds % 3600 / 60,
                                 L(minutesID), playTarget / 3600, L(hoursID)));
  }
  SetText(info(6), fmt::format("{}{} / {}{}", Big(DataCtrl::DestroyedOpponentSum), L(counter3ID),
                               Big(DataCtrl::AchieveDestroyedOpponentSum), L(counter3ID)));

  for (int row = 0; row < kRows; ++row) {
    AchieveFrame& frame = achieveFrames[static_cast<size_t>(row)];
    if (frame.buttonImage != nullptr) frame.buttonImage->spriteId = Claimable(row) ? OnSprite : OffSprite;
  }
  // Puts the gem labels back on every button first; the complete calls below must come later, as
  // they overwrite both the label and the sprite set in the loop above.
  InitRewardButtons();
  auto complete = [this](int row) {
    AchieveFrame& frame = achieveFrames[static_cast<size_t>(row)];
    if (frame.buttonImage != nullptr) frame.buttonImage->spriteId = BtnYellow;
    SetText(frame.btnText, L(completeID));
  };
  if (levelTarget >= MaxLevel()) complete(0);
  if (OpponentLimit() < challengeTarget) complete(1);
  if (achieveFrames[kAdsRow].root != nullptr) achieveFrames[kAdsRow].root->SetActive(false);

  // A missing configuration counts as missions enabled. When they are off, the achievements tab is
  // forced on and both tab buttons disappear; when they are on, the selected tab is left alone.
  const bool missions = GameConfig::Instance == nullptr || GameConfig::Instance->enableDailyMissions;
  if (!missions) {
    if (achievementsTab != nullptr) achievementsTab->SetActive(true);
    if (dailyMissionsTab != nullptr) dailyMissionsTab->SetActive(false);
    if (achievementsTabBtn != nullptr) achievementsTabBtn->node().SetActive(false);
    if (dailyMissionsTabBtn != nullptr) dailyMissionsTabBtn->node().SetActive(false);
  } else {
    if (achievementsTabBtn != nullptr) achievementsTabBtn->node().SetActive(true);
    if (dailyMissionsTabBtn != nullptr) dailyMissionsTabBtn->node().SetActive(true);
  }
}

// Each click pays one step. With 35 refinings and a target of 10, three claims raise it to 20, 30
// and 40, and the fourth is refused.
void AchieveManager::GetAchieveRewardBtn(int num) {
  if (num < 0 || num >= kRows) {
    UpdateAchievePanel();
    return;
  }
  // Checked again at the click, because the sprite only shows the state at the last redraw. The
  // redraw after a refusal brings it up to date.
  if (!Claimable(num)) {
    Sound("BtnNo01Efx");
    UpdateAchievePanel();
    return;
  }
  int gems = rewardGem;
  const char* origin = "";
  switch (num) {
    case 0:
      // The target moves before the gems are paid; left where it was, the same step could be
      // claimed again.
      DataCtrl::AchieveLv = Raised(DataCtrl::AchieveLv, 1);
      origin = "achieve_playerLvl";
      break;
    case 1:
      DataCtrl::AchieveChallengeLv = Raised(DataCtrl::AchieveChallengeLv, 1);
      origin = "achieve_challengeLvl";
      break;
    case 2:
      DataCtrl::AchieveRefineSum = Raised(DataCtrl::AchieveRefineSum, 10);
      origin = "achieve_refineSum";
      break;
    case 3:
      DataCtrl::AchieveGachaSum = Raised(DataCtrl::AchieveGachaSum, 10);
      origin = "achieve_gachaSum";
      break;
    case kPlayTimeRow:
      DataCtrl::AchievePlayTime = NextPlayTimeTarget(DataCtrl::AchievePlayTime);
      gems = 10;
      origin = "achieve_playTime";
      break;
    case 6:
      DataCtrl::AchieveDestroyedOpponentSum = NextDestroyedTarget(DataCtrl::AchieveDestroyedOpponentSum);
      origin = "achieve_destroyedOpponentSum";
      break;
    // The ads row would land here, but Claimable has already turned it away.
    default:
      break;
  }
  EventsManager::GemValueChanged(gems, origin);
  const AchieveFrame& frame = achieveFrames[static_cast<size_t>(num)];
  // The gem burst starts at the button, or at the row's root if there is no button; with neither,
  // the gems are still paid but no burst is spawned.
  const engine::Node* anchor = frame.button != nullptr ? &frame.button->node() : frame.root;
  if (ObjectPoolingManager::instance != nullptr && anchor != nullptr)
    ObjectPoolingManager::instance->RewardGemSpawn(*anchor, gems);
  MessageManager::Show(14);
  // Each successful claim also counts once towards the daily missions; refused clicks return
  // before this.
  DailyMissionManager::Report("D_Achievement", 1);
  UpdateAchievePanel();
}

// Sets both panels and both tab sprites from one flag, so exactly one side is selected. The sound
// is separate so that opening the window can select a tab silently.
void AchieveManager::SelectTab(bool achievements, bool sound) {
  if (achievementsTab != nullptr) achievementsTab->SetActive(achievements);
  if (dailyMissionsTab != nullptr) dailyMissionsTab->SetActive(!achievements);
  if (achievementsTabBtn != nullptr)
    achievementsTabBtn->spriteId = achievements ? tabSelected : tabUnselected;
  if (dailyMissionsTabBtn != nullptr)
    dailyMissionsTabBtn->spriteId = achievements ? tabUnselected : tabSelected;
  if (sound) Sound("PanelOnEfx");
}

void AchieveManager::SwitchToAchievementsTab() {
  SelectTab(true, true);
}

void AchieveManager::SwitchToDailyMissionsTab() {
  SelectTab(false, true);
  // The tab is made visible first, then the mission manager is told to open its panel.
  if (DailyMissionManager::instance != nullptr) DailyMissionManager::instance->OpenDailyMissionsPanel();
}

void AchieveManager::OpenAchievementsPanel() {
  SelectTab(true, false);
}

void AchieveManager::MenuButtonOnOff(bool show) {
  if (menuButton != nullptr) menuButton->SetActive(show);
}

void AchieveManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("panelOpen", PanelOpen());
  nlohmann::ordered_json claimable = nlohmann::ordered_json::array();
  // Evaluated live for each row, so the inspector shows claimable rows even while the window is
  // closed.
  for (int row = 0; row < kRows; ++row) claimable.push_back(Claimable(row));
  inspector.Field("claimable", claimable);
}

}  // namespace game
