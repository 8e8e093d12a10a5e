/*
 * Switches between the failure and victory pages of the duel pop-up: each setup hides the other
 * page before showing its own, and closing hides both. The reward and stage strings arrive ready
 * to display and are written as given. Every scene reference may be null, in which case its step
 * is skipped.
 */
#include "game/combat/challenge_result_panel.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {
namespace {

void Show(engine::Node* node, bool on) {
  if (node != nullptr) node->SetActive(on);
}

void Show(engine::Button* button, bool on) {
  if (button != nullptr) button->node().SetActive(on);
}

void Write(engine::Text* text, std::string_view value) {
  if (text != nullptr) text->text.assign(value);
}

}  // namespace

void ChallengeResultPanel::SetupFailure() {
  Show(victoryPanel, false);
  Show(failurePanel, true);
  // The victory setup leaves this button alone and shows the claim button instead.
  Show(continueBtn, true);
}

void ChallengeResultPanel::SetupVictory(std::string_view expText, std::string_view goldText,
                                        std::string_view stageText) {
  Show(failurePanel, false);
  Show(victoryPanel, true);
  Write(expReward, expText);
  Write(goldReward, goldText);
  Write(stage, stageText);
  Show(xpImg, true);
  Show(goldImg, true);
  // The node is reached through the text, so a null text must be caught here, before Show can
  // check anything.
  Show(expReward != nullptr ? &expReward->node() : nullptr, true);
  Show(goldReward != nullptr ? &goldReward->node() : nullptr, true);
  // Gems are credited with the claim but have no row of their own; the ad's multiplier is not offered.
  Show(gemImg, false);
  Show(gemReward != nullptr ? &gemReward->node() : nullptr, false);
  Show(claimBtn, true);
  Show(multiplyBtn, false);
  Show(multiplyGauge, false);
}

void ChallengeResultPanel::CloseResultPanel() {
  Show(victoryPanel, false);
  Show(failurePanel, false);
}

void ChallengeResultPanel::Inspect(engine::Inspector& inspector) const {
  // A page that is not wired reports false, the same as a hidden one.
  inspector.Field("victory", victoryPanel != nullptr && victoryPanel->activeSelf());
  inspector.Field("failure", failurePanel != nullptr && failurePanel->activeSelf());
}

}  // namespace game
