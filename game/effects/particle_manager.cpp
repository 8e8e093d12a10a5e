/*
 * Arms a named timer on enable and drops it by that name on disable.
 */
#include "game/effects/particle_manager.h"

#include "engine/scene/node.h"

namespace game {

void ParticleManager::OnEnable() {
  Invoke("Deactivate", kLifeSeconds, [this] { node().SetActive(false); });
}

void ParticleManager::OnDisable() {
  CancelInvoke("Deactivate");
}

}  // namespace game
