#pragma once
// Plays the scene's AudioSources through OpenAL, one OpenAL source per AudioSource, with every clip
// synthesized at start from content/sounds.json. The synthesis runs on a worker thread, effects first
// and music last, so the window opens at once; a sound asked for before its clip is ready starts as
// soon as it is (music) or is skipped (a one-shot in the first moments). One-shots that overlap on one
// channel get a few extra OpenAL sources of that channel, so a burst of coins is heard as a burst.

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class AudioSource;
class Node;
}  // namespace engine

namespace desktop {

class AudioOut {
 public:
  // Never fails: without an audio device (or with ARENHOLD_AUDIO=off) it logs one line and stays silent.
  static std::unique_ptr<AudioOut> Open();
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Once per frame after the game's frame: starts what began playing since the last call (a playCount
  // that moved on: a Play() or a PlayOneShot()), stops what stopped, follows volume, pitch and loop.
  void Sync(const engine::Node& root);  // walks the persistent root and the scene root
  bool silent() const { return context_ == nullptr; }

  // What one channel does right now, read back from OpenAL: for tests and the debug overlay.
  struct ChannelState {
    std::string clip;  // the clip of the channel's main sound
    bool playing = false;
    bool looping = false;
    float gain = 0, pitch = 1;
    int oneShotsPlaying = 0;
  };
  std::optional<ChannelState> State(const engine::AudioSource& source) const;
  // Waits for the worker and hands OpenAL every clip; for tests and screenshots that need all sounds.
  void FinishLoading();
  size_t clipCount() const { return buffers_.size(); }
  // The worker's time for all clips, once it is done (0 before).
  double synthesisMilliseconds() const { return synthesisMs_; }

 private:
  static constexpr size_t kOneShotVoices = 4;

  struct Channel {
    ALuint main = 0;
    std::vector<ALuint> oneShots;  // made when first needed, at most kOneShotVoices
    size_t nextOneShot = 0;
    unsigned plays = 0;  // Play() calls already started
    unsigned oneShotsSeen = 0;
    std::string clip;
    bool waiting = false;  // started before its clip was ready
    bool seen = false;
  };
  struct Synthesized {
    std::string id;
    std::vector<int16_t> pcm;
  };

  AudioOut(ALCdevice* device, ALCcontext* context);
  void StartLoading();
  void Upload();  // the clips the worker has finished since the last call
  void StartMain(Channel& channel, const engine::AudioSource& source);
  void SyncTree(const engine::Node& node);
  void SyncSource(const engine::AudioSource& source);
  void PlayOneShot(Channel& channel, const std::string& clip, float gain, float pitch);
  const ALuint* Buffer(const std::string& clip);
  void Release(Channel& channel);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::unordered_map<std::string, ALuint> buffers_;
  std::unordered_map<const engine::AudioSource*, Channel> channels_;
  std::unordered_set<std::string> warned_;
  std::unordered_set<std::string> coming_;  // defined clips the worker has not finished yet
  double synthesisMs_ = 0;

  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::mutex mutex_;  // guards finished_ and workerMs_
  std::vector<Synthesized> finished_;
  double workerMs_ = -1;
};

}  // namespace desktop
