#pragma once
// The attendance calendar: one claim a trusted day pays the gems of the next row, seven rows and then
// the calendar starts again. Whether today's claim is open follows the day changes of the trusted clock;
// the panel opens only once that clock has a trusted time.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/color.h"
#include "game/rewards/daily_reward_frame.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class DailyRewardManager : public engine::Behaviour {
 public:
  static inline DailyRewardManager* instance = nullptr;
  // The amounts read from the game settings; missing or unreadable entries take these.
  static constexpr std::string_view kDefaultAmounts = "100_200_200_300_500_100_200_300_300_1000";
  static constexpr int kAmountCount = 10;
  // After this many claims the calendar starts again.
  static constexpr int kCycleDays = 7;

  DailyRewardManager();
  ~DailyRewardManager() override;

  // Scene references.
  std::vector<DailyRewardFrame> dailyRewardFrames;
  engine::Node* claimBtn = nullptr;
  engine::Node* claimAdsBtn = nullptr;
  engine::Node* menuButton = nullptr;
  engine::Node* callIcon = nullptr;  // the red dot on the menu button while today's reward waits
  engine::Node* DailyRewardPanel = nullptr;
  engine::Text* NameText = nullptr;
  std::vector<int> dailyReward;
  std::string attendanceID = "attendance_reward";
  std::string dayID = "-day";
  std::string oneMoreReward = "one_more_reward";

  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  void DailyRewardPanelOnOff();
  void GetRewardBtn();
  void MenuButtonOnOff(bool show);
  void UpdateDailyRewardPanelText();
  void RewardSetting();
  // The calendar row that pays today, or paid today once claimed: the next row to pay, else the row
  // just paid (the seventh after the calendar started again).
  int TodayRow() const;
  // The warm tint of today's row.
  static constexpr engine::Color kTodayTint = engine::Color::Bytes(255, 226, 120);
  // Pays today's row and answers the day just claimed (1 to the number of amounts).
  int UpdateDailyObtained();

  bool PanelOpen() const;
  // Hides the panel without a sound: the panel switcher's close-all, which plays its own.
  void ClosePanel();

  // The ten amounts of `text` ("100_200_..."): an entry that is missing, not a whole number or below
  // zero takes the default's entry at its place.
  static std::vector<int> ParseAmounts(std::string_view text);

 private:
  void OpenClaim();
};

}  // namespace game
