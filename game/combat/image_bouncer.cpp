#include "game/combat/image_bouncer.h"

#include <cmath>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"

namespace game {

void ImageBouncer::Awake() {
  _initialScale = node().localScale;
}

void ImageBouncer::Update(float /*dt*/) {
  // Game seconds since start: every hint on screen swings in step.
  const double time = engine().clock().time;
  const float factor = 1 + bounceAmplitude * static_cast<float>(std::sin(time * bounceSpeed));
  node().localScale = _initialScale * factor;
}

}  // namespace game
