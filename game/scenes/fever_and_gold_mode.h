#pragma once
// The fever gauge (a bar and a radial gauge on the attack button) and the gold-mode button, time bar
// and carriage.

namespace engine {
class Node;
}

namespace game {

void BuildFeverAndGoldMode(engine::Node& root, engine::Node& canvas, engine::Node& arena,
                           engine::Node& attackBtn, engine::Node& playerBody, engine::Node& opponentBody);

}  // namespace game
