#pragma once
// One daily mission as the day's set holds it and as the saved record stores it: the catalogue entry it
// was drawn from, its target, its reward and how far the player has come. Every field is saved.

#include <string>

namespace game {

struct DailyMissionData {
  std::string missionId;
  double targetAmount = 0;
  double xpReward = 0;  // mission points on claim (0 for gem missions)
  int gemReward = 0;    // gems on claim (0 for point missions)
  double currentAmount = 0;
  bool isCompleted = false;
  bool isRewardClaimed = false;
  // Kept in the saved form; nothing in the game offers an extra reward.
  bool hasExtraReward = false;
  bool isExtraRewardClaimed = false;
  int extraGemReward = 0;
  std::string localizationID;
  double dynamicAmount = 0;  // the target computed at the draw for the scaled missions, else 0

  // Claimable from its row: done and not yet paid.
  bool Claimable() const { return isCompleted && !isRewardClaimed; }
};

}  // namespace game
