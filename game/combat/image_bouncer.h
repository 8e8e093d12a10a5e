#pragma once
// Makes a picture breathe: its scale swings around the scale it was built with, so a hint draws the
// eye without moving from its place.

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace game {

class ImageBouncer : public engine::Behaviour {
 public:
  float bounceAmplitude = 0.1f;
  float bounceSpeed = 4;

  void Awake() override;
  void Update(float dt) override;

 private:
  engine::Vec3 _initialScale = engine::Vec3::One();
};

}  // namespace game
