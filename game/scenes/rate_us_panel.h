#pragma once
// Builds the rating prompt: its manager and the panel with the rate and close buttons.

namespace engine {
class Node;
}

namespace game {

void BuildRateUsPanel(engine::Node& root, engine::Node& canvas);

}  // namespace game
