#pragma once
// Puts the windows of the game on their screen layers (engine::ScreenLayer): the arena's pick-ups with
// the arena, panels over the HUD, pop-ups and dialogs over panels, the toast over everything. One table
// for the whole game, so what covers what is decided in one place, not by the order builders ran in.

namespace engine {
class Node;
}

namespace game {

// Marks the nodes of the table found below `root` (by name); a node already marked keeps its layer.
void AssignScreenLayers(engine::Node& root);

}  // namespace game
