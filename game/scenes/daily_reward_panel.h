#pragma once
// Builds the attendance calendar: the first-launch reward check, the daily reward manager, its menu
// button, and the panel with seven rows, the claim button and the close button.

namespace engine {
class Node;
}

namespace game {

void BuildDailyRewardPanel(engine::Node& root, engine::Node& canvas);

}  // namespace game
