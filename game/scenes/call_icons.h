#pragma once
// Builds the red dots on the upgrade, achievement and opponent menu buttons and the manager that keeps
// them up to date. Call after the bottom menu and the achievements' menu button exist.

namespace engine {
class Node;
}

namespace game {

void BuildCallIcons(engine::Node& root, engine::Node& canvas);

}  // namespace game
