#pragma once
// The player info panel (panel 0): the fighter's lines with an icon each, the worn weapon and costume
// on their rank colours, and the ten relics with their levels.

namespace engine {
class Node;
}

namespace game {

void BuildMyInfoPanel(engine::Node& root, engine::Node& canvas);

}  // namespace game
