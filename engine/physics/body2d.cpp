/*
 * Moves a node by semi-implicit Euler steps in its parent's space.
 */
#include "engine/physics/body2d.h"

#include "engine/scene/node.h"

namespace engine {

void Body2D::AddImpulse(Vec2 impulse) {
  // Without a positive mass, pushes are ignored, avoiding division by zero.
  if (mass <= 0) return;
  velocity = velocity + impulse * (1.0f / mass);
}

void Body2D::Update(float dt) {
  velocity.y += kGravity * gravityScale * dt;
  Node& self = node();
  self.localPosition.x += velocity.x * dt;
  self.localPosition.y += velocity.y * dt;
}

}  // namespace engine
