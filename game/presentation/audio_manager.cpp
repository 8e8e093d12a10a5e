/*
 * Publishes itself as the shared instance, gives the effect channels their volume and starts the
 * music if the game scene is active. PlayMusic loops its clip, Play keeps the channel's pitch, and
 * PlayPitched rolls a new one first. A channel left null is skipped silently.
 */
#include "game/presentation/audio_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "game/core/data_ctrl.h"
#include "game/scenes/scene_ids.h"

namespace game {

AudioManager::AudioManager() {
  instance = this;
}

AudioManager::~AudioManager() {
  // Another manager may have taken the pointer since; only its current holder clears it.
  if (instance == this) instance = nullptr;
}

void AudioManager::Start() {
  lowPitch = 0.8f;
  highPitch = 1.2f;
  UpdateEfxVolume();
  const engine::Scene* scene = engine().activeScene();
  if (scene != nullptr && scene->index() == kGameScene) PlayMusic("MainBGM");
}

void AudioManager::PlayMusic(const std::string& clip) {
  if (BGMSource == nullptr) return;
  // Read at each start of the music, since UpdateEfxVolume leaves this channel out.
  BGMSource->volume = DataCtrl::BGMVolume;
  BGMSource->loop = true;
  BGMSource->Play(clip);
}

void AudioManager::Play(engine::AudioSource* channel, const std::string& clip) {
  // The pitch is left as the channel had it, as a hit sound on the same channel left it.
  if (channel == nullptr) return;
  channel->Play(clip);
}

void AudioManager::PlayPitched(engine::AudioSource* channel, const std::string& clip) {
  if (channel == nullptr) return;
  channel->pitch = engine().random().Range(lowPitch, highPitch);
  channel->Play(clip);
}

void AudioManager::UpdateEfxVolume() {
  const float volume = DataCtrl::EfxVolume;
  for (engine::AudioSource* channel :
       {EfxSound, RewardSource, ExpGemRewardSource, PanelSource, MessageSource, GachaEfxSource,
        OpponentRewardEfxSource, PlayerEfxSource, OpponentEfxSource}) {
    if (channel != nullptr) channel->volume = volume;
  }
}

}  // namespace game
