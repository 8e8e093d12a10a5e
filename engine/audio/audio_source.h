#pragma once
// A channel that plays one clip at a time, by clip id ("TitleBGM"), with a volume and a pitch. The audio
// managers set it; tests read what played where; the desktop shell plays it through OpenAL, starting a
// sound whenever `playCount` moves on.

#include <array>
#include <string>

#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;

  void Play() {
    playing_ = !clip.empty();
    if (playing_) ++playCount_;
  }
  void Play(std::string clipId) {
    clip = std::move(clipId);
    Play();
  }
  // A sound over whatever plays, at `volume` times the channel's volume; leaves `clip` as it is.
  void PlayOneShot(std::string clipId, float volumeScale = 1) {
    lastOneShot_ = std::move(clipId);
    lastOneShotVolume_ = volume * volumeScale;
    ++playCount_;
    ++oneShotCount_;
    recentOneShots_[oneShotCount_ % kRecentOneShots] = {lastOneShot_, lastOneShotVolume_};
  }
  void Stop() { playing_ = false; }

  bool isPlaying() const { return playing_; }
  unsigned playCount() const { return playCount_; }
  const std::string& lastOneShot() const { return lastOneShot_; }
  float lastOneShotVolume() const { return lastOneShotVolume_; }

  // The last few one-shots, so a player that looks once a frame hears every one of a burst (coins
  // landing together): one-shot number n (the first is 1) is kept while n > oneShotCount() -
  // kRecentOneShots. playCount() - oneShotCount() is the number of Play() calls.
  struct OneShot {
    std::string clip;
    float volume = 0;
  };
  static constexpr unsigned kRecentOneShots = 8;
  unsigned oneShotCount() const { return oneShotCount_; }
  const OneShot& RecentOneShot(unsigned number) const { return recentOneShots_[number % kRecentOneShots]; }

 private:
  bool playing_ = false;
  unsigned playCount_ = 0;
  std::string lastOneShot_;
  float lastOneShotVolume_ = 0;
  unsigned oneShotCount_ = 0;
  std::array<OneShot, kRecentOneShots> recentOneShots_{};
};

}  // namespace engine
