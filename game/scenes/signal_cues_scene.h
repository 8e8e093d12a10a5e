#pragma once
// Builds the signal cues: the evaluator and, on the bottom menu, the challenge button and inside the
// opponent and gacha panels, the receivers with their rules and the markers and bubbles they switch.

namespace engine {
class Node;
}

namespace game {

// After the HUD, the panels and the bottom menu exist.
void BuildSignalCues(engine::Node& root, engine::Node& canvas);

}  // namespace game
