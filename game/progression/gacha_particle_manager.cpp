#include "game/progression/gacha_particle_manager.h"

#include "engine/scene/node.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/progression/gacha_manager.h"

namespace game {

void GachaParticleManager::ParticleOn() {
  // Results closed before this tile turned over: no burst over whatever screen came next.
  if (!isParticle || ObjectPoolingManager::instance == nullptr || !node().activeInHierarchy()) return;
  // The pool picks the burst's size from the pack: 1 big, 2 to 11 medium, 12 to 55 small.
  const int amount = GachaManager::Instance != nullptr ? GachaManager::Instance->currentGachaAmount : 1;
  ObjectPoolingManager::instance->GachaParicleSpawn(amount, node().WorldPosition());
}

void GachaParticleManager::GachaRollEfxOn() {
  if (AudioManager::instance != nullptr && node().activeInHierarchy())
    AudioManager::instance->PlayGachaEfx("GachaRoll");
}

void GachaParticleManager::GachaResultEfxOn() {
  if (AudioManager::instance != nullptr && node().activeInHierarchy())
    AudioManager::instance->PlayGachaEfx("GachaResult");
}

}  // namespace game
