#pragma once
// Shakes the camera for a moment after a blow: while a shake lasts, the camera node sits at its rest
// position plus a random point of the unit sphere times the magnitude. Runs in the late step, after
// the frame's blows.

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Node;
}

namespace game {

class CameraShake : public engine::Behaviour {
 public:
  static inline CameraShake* instance = nullptr;
  static constexpr float kShakeSeconds = 0.1f;

  CameraShake();
  ~CameraShake() override;

  engine::Node* camera = nullptr;  // the node that shakes (the arena's camera)
  float shakeDuration = 0;
  float shakeMagnitude = 0;
  engine::Vec3 initialPosition{};
  // The magnitudes are in arena units (the fighters are about two tall); this many design units each.
  float unitSize = 1;
  float attackShaking = 0.1f, counterAttackShaking = 0.2f, defeatAttackShaking = 0.3f, defenseShaking = 0.05f;

  void Start() override;
  void LateUpdate(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

  // A 0.1 s shake of that magnitude.
  void CameraShaking(float magnitude);
};

}  // namespace game
