#include "game/scenes/modal_cover.h"

#include "engine/scene/node.h"
#include "engine/ui/image.h"

namespace game {

engine::Image& AddModalCover(engine::Node& window) {
  engine::Node& cover = window.AddChild("modalCover");
  cover.localPosition = {-window.localPosition.x, -window.localPosition.y, 0};  // centred on the canvas
  auto& image = cover.AddComponent<engine::Image>();                            // no sprite: nothing is drawn
  image.width = 720;
  image.height = 1280;
  image.raycastTarget = true;
  return image;
}

}  // namespace game
