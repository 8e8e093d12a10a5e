#pragma once
// The bottom menu, the full-screen panels by number (the opponent panel is number 3; the others are
// filled by their screens) and the quit confirmation.

namespace engine {
class Node;
}

namespace game {

void BuildPanels(engine::Node& root, engine::Node& canvas);

}  // namespace game
