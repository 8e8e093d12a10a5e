#pragma once
// The achievements window: seven open-ended lines (level, challenge ladder, refines, gacha draws,
// rewarded videos, play time, opponents destroyed), each with a saved next target that pays gems when
// the player's total reaches it and then rises. Its second tab holds the daily missions.

#include <array>
#include <string>

#include "engine/scene/behaviour.h"
#include "game/rewards/achieve_frame.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace game {

class AchieveManager : public engine::Behaviour {
 public:
  static inline AchieveManager* instance = nullptr;
  static constexpr int kRows = 7;
  static constexpr int kPlayTimeRow = 5;
  static constexpr int kAdsRow = 4;

  AchieveManager();
  ~AchieveManager() override;

  // Scene references.
  std::array<AchieveFrame, kRows> achieveFrames{};
  engine::Node* AchievePanel = nullptr;
  engine::Node* achievementsTab = nullptr;
  engine::Node* dailyMissionsTab = nullptr;
  engine::Image* achievementsTabBtn = nullptr;
  engine::Image* dailyMissionsTabBtn = nullptr;
  engine::Node* menuButton = nullptr;
  engine::Node* closeButton = nullptr;
  std::string OnSprite = "button/blue", OffSprite = "button/grey", BtnYellow = "button/yellow",
              tabSelected = "button/yellow", tabUnselected = "button/grey";

  // Localization keys.
  std::string reachLevelID = "reach_a_level", levelAchievedID = "level_achievement_complete",
              succedEnemyID = "succeed_enemy_challenge", battleCompleteID = "succeed_battle_challenge",
              counter2ID = "counter2_2", counter3ID = "counter_3", minutesID = "min", hoursID = "hour",
              completeID = "complete";
  // What each row counts, shown as its name.
  std::array<std::string, kRows> nameIDs = {
      "achieve_name_level", "achieve_name_challenge", "achieve_name_refine",   "achieve_name_gacha",
      "achieve_name_ads",   "achieve_name_play_time", "achieve_name_opponents"};

  int rewardGem = 3;

  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  void InitRewardButtons();
  void UpdateAchievePanelOnOff(bool show);
  void UpdateAchievePanel();
  void GetAchieveRewardBtn(int num);
  void SwitchToAchievementsTab();
  void SwitchToDailyMissionsTab();
  void OpenAchievementsPanel();
  void MenuButtonOnOff(bool show);
  bool PanelOpen() const;

  // Whether row `num` can be claimed now (rows 0 to 6), from the saved totals and targets.
  static bool Claimable(int num);
  // Any row claimable: the menu's red dot. The rewarded-video row, which the window hides, does not
  // count.
  static bool AnyClaimable();

 private:
  void SelectTab(bool achievements, bool sound);
};

}  // namespace game
