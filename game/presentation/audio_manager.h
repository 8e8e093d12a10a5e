#pragma once
// The game scene's sound: ten channels, each playing one clip at a time (a new clip on a channel cuts
// the old one), the music at the saved music volume and the effects at the saved effects volume. Hit
// sounds vary their pitch so repeated blows do not sound mechanical.

#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioManager : public engine::Behaviour {
 public:
  static inline AudioManager* instance = nullptr;

  AudioManager();
  ~AudioManager() override;

  // Channels (scene references).
  engine::AudioSource* BGMSource = nullptr;
  engine::AudioSource* EfxSound = nullptr;
  engine::AudioSource* RewardSource = nullptr;
  engine::AudioSource* ExpGemRewardSource = nullptr;
  engine::AudioSource* PanelSource = nullptr;
  engine::AudioSource* MessageSource = nullptr;
  engine::AudioSource* GachaEfxSource = nullptr;
  engine::AudioSource* OpponentRewardEfxSource = nullptr;
  engine::AudioSource* PlayerEfxSource = nullptr;
  engine::AudioSource* OpponentEfxSource = nullptr;

  float lowPitch = 0.8f, highPitch = 1.2f;

  void Start() override;

  void PlayMusic(const std::string& clip);
  void PlayEfx(const std::string& clip) { Play(EfxSound, clip); }
  void PanelEfx(const std::string& clip) { Play(PanelSource, clip); }
  void PlayMessageEfx(const std::string& clip) { Play(MessageSource, clip); }
  void PlayRewardEfx(const std::string& clip) { Play(RewardSource, clip); }
  void ExpGemRewardEfx(const std::string& clip) { Play(ExpGemRewardSource, clip); }
  void PlayOpponentRewardEfx(const std::string& clip) { Play(OpponentRewardEfxSource, clip); }
  void PlayGachaEfx(const std::string& clip) { Play(GachaEfxSource, clip); }
  void PlayPlayerEfx(const std::string& clip) { Play(PlayerEfxSource, clip); }
  void PlayOpponentEfx(const std::string& clip) { Play(OpponentEfxSource, clip); }
  void PlayPlayerHitEfx(const std::string& clip) { PlayPitched(PlayerEfxSource, clip); }
  void PlayOpponentHitEfx(const std::string& clip) { PlayPitched(OpponentEfxSource, clip); }
  // The saved effects volume on every channel but the music.
  void UpdateEfxVolume();

 private:
  void Play(engine::AudioSource* channel, const std::string& clip);
  void PlayPitched(engine::AudioSource* channel, const std::string& clip);
};

}  // namespace game
