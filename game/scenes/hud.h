#pragma once
// The HUD: the top bar (level, EXP, gold, gems), the fighters' bars and the opponent's name, the golden
// carriage's bar, the challenge button.

namespace engine {
class Node;
}

namespace game {

class UIManager;

UIManager& BuildHud(engine::Node& root, engine::Node& canvas);

}  // namespace game
