#pragma once
// One row of the daily missions' tab: the scene references of its button, texts, fill and tick, and a
// copy of what the row shows, so a dump tells what the player sees.

#include <string>

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

struct DailyMissionFrame {
  engine::Node* root = nullptr;
  engine::Button* claimButton = nullptr;
  engine::Image* claimButtonImage = nullptr;
  engine::Text* buttonClaimText = nullptr;
  engine::Text* infoText = nullptr;
  engine::Text* progressText = nullptr;
  engine::Image* progressImage = nullptr;
  engine::Text* rewardText = nullptr;
  engine::Image* rewardImage = nullptr;
  engine::Node* mainRewardRoot = nullptr;
  engine::Node* completedTick = nullptr;

  std::string missionId;
  std::string description;
  double targetAmount = 0;
  double currentAmount = 0;
  double xpReward = 0;
  bool isCompleted = false;
  bool isRewardClaimed = false;
};

}  // namespace game
