#pragma once
// A pooled effect (a hit spark, a gacha reveal): shown for two seconds, then back in its pool. Hiding it
// earlier cancels the pending return, so a reused effect always gets its full time.

#include "engine/scene/behaviour.h"

namespace game {

class ParticleManager : public engine::Behaviour {
 public:
  static constexpr double kLifeSeconds = 2;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
