#pragma once
// A simple two-dimensional body: a velocity that gravity pulls down and impulses push, moving its node
// every frame. Enough for the fight's flying numbers and pick-ups; nothing collides.

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Body2D : public Behaviour {
 public:
  // Gravity in design units per second squared: 9.81 m/s² at a hundred design units to the metre.
  static constexpr float kGravity = -981.0f;

  Vec2 velocity{};
  float mass = 1;
  float gravityScale = 1;

  // A push: the velocity changes by impulse ÷ mass at once.
  void AddImpulse(Vec2 impulse);

  // Moves the node by this frame's velocity after gravity has acted on it. Bodies are added before the
  // behaviours that steer their node, so those see the moved position in the same frame.
  void Update(float dt) override;
  // A body leaves the world at rest: an object used again starts from its new push alone.
  void OnDisable() override { velocity = {}; }
};

}  // namespace engine
