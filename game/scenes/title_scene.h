#pragma once
// Builds the title scene (scene 0). The objects that live for the whole run are made here and move to
// the persistent root: the SDK, the game settings, the localization and the options.

namespace engine {
class Scene;
}

namespace game {

struct GameContent;

void BuildTitleScene(engine::Scene& scene, const GameContent& content);

}  // namespace game
