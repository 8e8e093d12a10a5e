#pragma once
// The upgrade panel: seven rows, each with its texts, price and buy button (a tap buys once, a hold
// repeats), and the locks over the two super-critical rows.

namespace engine {
class Node;
}

namespace game {

void BuildUpgradePanel(engine::Node& root, engine::Node& canvas);

}  // namespace game
