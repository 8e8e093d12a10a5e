#pragma once
// The fight's short-lived objects: the pools' templates, where they live, and the points they show at.
// Numbers and sparks live in the arena (they shake with it); pick-ups fly over the HUD to its counters.

namespace engine {
class Node;
}

namespace game {

class UIManager;

void BuildFightEffects(engine::Node& root, engine::Node& arena, engine::Node& canvas, UIManager& hud);

}  // namespace game
