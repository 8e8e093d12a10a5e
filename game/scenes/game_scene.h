#pragma once
// Builds the game scene (scene 1): every manager of the fight and its scene references. Managers
// register themselves when created; their start-up steps then run in creation order, so a manager
// whose step relies on another's is created after it.

namespace engine {
class Scene;
}

namespace game {

struct GameContent;

void BuildGameScene(engine::Scene& scene, const GameContent& content);

}  // namespace game
