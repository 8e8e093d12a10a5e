#pragma once
// The game scene's sound channels (one per kind of sound) and the message toast on the arena's floor.

namespace engine {
class Node;
}

namespace game {

void BuildSoundChannels(engine::Node& root);
void BuildMessageToast(engine::Node& root, engine::Node& canvas);

}  // namespace game
