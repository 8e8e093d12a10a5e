#include "game/scenes/call_icons.h"

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "game/rewards/call_icon_manager.h"
#include "game/scenes/scene_parts.h"

namespace game {

void BuildCallIcons(engine::Node& root, engine::Node& canvas) {
  auto& icons = root.AddChild("CallIconManager").AddComponent<CallIconManager>();
  // A dot at the top right corner of its button; none when the button is not in the scene.
  auto dot = [&canvas](const char* button, const char* name, float x, float y) -> engine::Node* {
    engine::Node* at = canvas.Find(button);
    if (at == nullptr) return nullptr;
    engine::Node& marker = scene_parts::Picture(*at, name, x, y, "hud/call_icon", 24, 24).node();
    marker.SetActive(false);
    return &marker;
  };
  icons.CallIconUpgrade = dot("BottomBtn1", "CallIconUpgrade", 36, 28);
  icons.CallIconOpponent = dot("BottomBtn3", "CallIconOpponent", 36, 28);
  icons.CallIconAchieve = dot("achieveMenuBtn", "CallIconAchieve", 28, 28);
}

}  // namespace game
