#pragma once
// The opponent-selection panel: a profile page, the opponent page with its ten rows, a tab per stage of
// the largest roster and the profile tab. Hidden until the bottom bar opens it.

namespace engine {
class Node;
}

namespace game {

class OpponentManager;

void BuildOpponentPanel(OpponentManager& manager, engine::Node& canvas);

}  // namespace game
