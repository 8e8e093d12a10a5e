/*
 * A blow calls CameraShaking, which only sets the time and strength; LateUpdate then moves the
 * camera each frame until the time is used up. Start must have stored the rest position first.
 */
#include "game/effects/camera_shake.h"

#include "engine/loop/engine.h"
#include "engine/scene/node.h"

namespace game {

CameraShake::CameraShake() {
  instance = this;
}

CameraShake::~CameraShake() {
  if (instance == this) instance = nullptr;
}

void CameraShake::Start() {
  attackShaking = 0.1f;
  counterAttackShaking = 0.2f;
  defeatAttackShaking = 0.3f;
  defenseShaking = 0.05f;
  if (camera != nullptr) initialPosition = camera->localPosition;
}

// A blow during a shake restarts the time and replaces the strength; the two never add up.
void CameraShake::CameraShaking(float magnitude) {
  shakeDuration = kShakeSeconds;
  shakeMagnitude = magnitude;
}

void CameraShake::LateUpdate(float dt) {
  if (camera == nullptr || shakeDuration <= 0) return;
  const engine::Vec3 offset = engine().random().InsideUnitSphere() * unitSize;
  camera->localPosition = {initialPosition.x + offset.x * shakeMagnitude,
                           initialPosition.y + offset.y * shakeMagnitude,
                           initialPosition.z + offset.z * shakeMagnitude};
  shakeDuration -= dt;
  // The last step puts the camera back exactly, so no offset stays behind.
  if (shakeDuration <= 0) {
    shakeDuration = 0;
    camera->localPosition = initialPosition;
  }
}

void CameraShake::Inspect(engine::Inspector& inspector) const {
  inspector.Field("shakeDuration", shakeDuration);
  inspector.Field("shakeMagnitude", shakeMagnitude);
}

}  // namespace game
