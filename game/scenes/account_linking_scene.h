#pragma once
// Builds the account linking: the link button row of the options panel (kept for the whole run) and,
// in the game scene, the manager with the account choice pop-up.

namespace engine {
class Node;
}

namespace game {

// The link button, its state line and check mark, at the top of the options panel.
void BuildLinkAccountButton(engine::Node& optionPanel);
// The manager and the choice pop-up over everything of the game scene's canvas.
void BuildAccountLinking(engine::Node& root, engine::Node& canvas);

}  // namespace game
