#pragma once
// The boosters (panel 8): a row for each of the four boosters with its name, what it gives and its
// button, the in-fight auto-touch switch, and the rewarded-video entry the boosters and other rewards
// pay through.

namespace engine {
class Node;
}

namespace game {

void BuildBoosterPanel(engine::Node& root, engine::Node& canvas);

}  // namespace game
