#pragma once
// Builds the first-fight tutorial (its manager and the victory text) and hands the bottom menu's
// buttons to the screens whose rule shows or hides them around the tutorial.

namespace engine {
class Node;
}

namespace game {

class AnimEventManager;
class AttackButton;
class ParryButton;

// After the panels and the bottom menu exist.
void AttachMenuButtons(engine::Node& canvas);
// Last of the scene: the tutorial's start-up must follow the panel manager's, whose closing of every
// panel would otherwise wake the opponent the tutorial keeps idle.
void BuildTutorial(engine::Node& root, engine::Node& canvas, AttackButton& attackBtn, ParryButton& parryBtn,
                   AnimEventManager& opponentFlags);

}  // namespace game
