#pragma once
// A floating damage number: pushed upwards when it appears, fading faster and faster, and back in its
// pool one second later.

#include "engine/scene/behaviour.h"

namespace engine {
class Body2D;
class Text;
}  // namespace engine

namespace game {

class DamageTextMove : public engine::Behaviour {
 public:
  static constexpr double kLifeSeconds = 1;

  engine::Body2D* rb = nullptr;
  engine::Text* _damageText = nullptr;
  float _alpha = 0;

  void OnEnable() override;
  void Update(float dt) override;
};

}  // namespace game
