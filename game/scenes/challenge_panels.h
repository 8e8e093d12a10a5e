#pragma once
// Builds the challenge ladder's part of the game scene: its manager, the preparation panel, the duel's
// countdown bar and ready text, the result pop-up, and the HUD challenge button's press.

namespace engine {
class Node;
}

namespace game {

// `canvas` must already hold the HUD's "ChallengeBtn".
void BuildChallengePanels(engine::Node& root, engine::Node& canvas);

}  // namespace game
