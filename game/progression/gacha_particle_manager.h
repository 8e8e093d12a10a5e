#pragma once
// The reveal of one gacha result tile: the roll and result sounds, and a burst from the effect pool
// when the item beats the one equipped, sized by the pack (one big burst for a single draw, medium for
// up to 11, small for up to 55).

#include "engine/scene/behaviour.h"

namespace game {

class GachaParticleManager : public engine::Behaviour {
 public:
  bool isParticle = false;

  // The burst, when the tile earned one.
  void ParticleOn();
  void GachaRollEfxOn();
  void GachaResultEfxOn();
};

}  // namespace game
