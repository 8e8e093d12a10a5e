#pragma once
// The pop-up after a duel: the failure page, or the victory page with the EXP and gold won, their icons
// and the beaten opponent's stage. Which multiplier its claim button passes is set by the scene.

#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace game {

class ChallengeResultPanel : public engine::Behaviour {
 public:
  // Scene references.
  engine::Node* victoryPanel = nullptr;
  engine::Node* failurePanel = nullptr;
  engine::Node* xpImg = nullptr;
  engine::Node* goldImg = nullptr;
  engine::Node* gemImg = nullptr;
  engine::Button* claimBtn = nullptr;
  engine::Button* multiplyBtn = nullptr;
  engine::Button* continueBtn = nullptr;
  engine::Node* multiplyGauge = nullptr;
  engine::Text* expReward = nullptr;
  engine::Text* goldReward = nullptr;
  engine::Text* gemReward = nullptr;
  engine::Text* stage = nullptr;

  const engine::Text* ExpReward() const { return expReward; }
  const engine::Text* GoldReward() const { return goldReward; }
  const engine::Text* GemReward() const { return gemReward; }

  void SetupFailure();
  void SetupVictory(std::string_view expText, std::string_view goldText, std::string_view stageText);
  void CloseResultPanel();
  void Inspect(engine::Inspector& inspector) const override;
};

}  // namespace game
