/*
 * Plays the scene's AudioSource components through OpenAL. A worker thread synthesizes the clips
 * and hands them over under a mutex; the thread that calls Sync turns them into OpenAL buffers, so
 * the worker itself makes no OpenAL calls. Each Sync uploads what is ready, walks the node trees,
 * brings one channel per source into line with that source's counters and settings, and releases
 * channels whose source was not met. Without a device the object still exists but stays silent.
 */
#include "desktop/audio/audio_out.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "desktop/audio/sound_bank.h"
#include "desktop/audio/sound_definition.h"
#include "desktop/audio/synthesizer.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace desktop {
namespace {

// NaN and infinity become the fallback, since clamp would let NaN through to OpenAL. A volume of 7
// becomes 4, a NaN volume 0.
float Finite(float value, float fallback, float min, float max) {
  return std::isfinite(value) ? std::clamp(value, min, max) : fallback;
}

bool IsPlaying(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// Sends stderr to /dev/null while it lives.
class QuietStderr {
 public:
  explicit QuietStderr(bool active) {
    if (!active) return;
    // Text already buffered is flushed first, so it still reaches the real stderr.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // If either descriptor is missing nothing is redirected. A saved_ that did succeed is still
    // closed by the destructor.
    if (saved_ < 0 || null < 0) {
      if (null >= 0) close(null);
      return;
    }
    dup2(null, STDERR_FILENO);
    close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    // Flushed before the restore, so text buffered in the meantime also goes to /dev/null.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

// Returns an object even on failure: one with null handles, which the callers can use like any
// other.
std::unique_ptr<AudioOut> AudioOut::Open() {
  const char* setting = std::getenv("ARENHOLD_AUDIO");
  if (setting != nullptr && std::string_view(setting) == "off") {
    engine::Log::Info("audio: switched off by ARENHOLD_AUDIO=off, the game stays silent");
    return std::unique_ptr<AudioOut>(new AudioOut(nullptr, nullptr));
  }
  ALCdevice* device = nullptr;
  {
    // Probing for devices, the sound libraries print every absent one to stderr (a machine without a
    // sound card gets a dozen lines); the one line that matters is ours below. Whoever asks OpenAL for
    // its own log (ALSOFT_LOGLEVEL) still gets it.
    static const bool quiet = std::getenv("ALSOFT_LOGLEVEL") == nullptr;
    // The static above is read before this setenv, so a second call does not mistake the value set
    // here for the user's own wish.
    if (quiet) setenv("ALSOFT_LOGLEVEL", "0", 0);
    QuietStderr mute(quiet);
    device = alcOpenDevice(nullptr);
  }
  ALCcontext* context = device != nullptr ? alcCreateContext(device, nullptr) : nullptr;
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    engine::Log::Warning("audio: no output device, the game stays silent");
    if (context != nullptr) alcDestroyContext(context);
    if (device != nullptr) alcCloseDevice(device);
    return std::unique_ptr<AudioOut>(new AudioOut(nullptr, nullptr));
  }
  auto out = std::unique_ptr<AudioOut>(new AudioOut(device, context));
  out->StartLoading();
  return out;
}

AudioOut::AudioOut(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

AudioOut::~AudioOut() {
  // The worker uses members of this object, so it must end first. It checks cancel_ between
  // sounds, so the wait lasts at most one rendering.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  if (context_ == nullptr) return;
  // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached to
  // a source.
  for (auto& [source, channel] : channels_) Release(channel);
  for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void AudioOut::StartLoading() {
  std::string error;
  std::vector<std::string> problems;
  std::optional<SoundBank> bank = SoundBank::Load(error, problems);
  for (const std::string& problem : problems) engine::Log::Warning("audio: sound {} is left out", problem);
  if (!bank) {
    engine::Log::Warning("audio: {}; the game stays silent", error);
    return;
  }
  // Effects before music: a click in the first moments matters more than the tune's first beat.
  std::vector<SoundDefinition> order;
  for (const auto& [id, sound] : bank->clips()) {
    // Filled before the worker starts, so Buffer can tell a clip still on its way from one that
    // does not exist.
    coming_.insert(id);
    order.push_back(sound);
  }
  std::stable_partition(order.begin(), order.end(), [](const SoundDefinition& s) { return !s.isMusic; });
  worker_ = std::thread([this, order = std::move(order)] {
    const auto start = std::chrono::steady_clock::now();
    for (const SoundDefinition& sound : order) {
      if (cancel_) return;
      // The slow rendering happens outside the lock, so Upload waits only for a push.
      Synthesized done{sound.id, Synthesizer::ToPcm16(Synthesizer::Render(sound))};
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(done));
    }
    // Set after the last clip and under the same mutex, so whoever sees the time also finds every
    // clip handed over.
    std::lock_guard lock(mutex_);
    workerMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  });
}

void AudioOut::Upload() {
  std::vector<Synthesized> ready;
  double workerMs = -1;
  {
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
    workerMs = workerMs_;
  }
  for (Synthesized& clip : ready) {
    // Erased even if OpenAL then refuses the clip, so that it counts as missing rather than as
    // coming forever.
    coming_.erase(clip.id);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, clip.pcm.data(),
                 static_cast<ALsizei>(clip.pcm.size() * sizeof(int16_t)), Synthesizer::kSampleRate);
    if (alGetError() != AL_NO_ERROR) {
      engine::Log::Warning("audio: OpenAL refused the sound {}", clip.id);
      alDeleteBuffers(1, &buffer);
      continue;
    }
    buffers_.emplace(std::move(clip.id), buffer);
  }
  if (workerMs >= 0 && synthesisMs_ == 0) {
    if (worker_.joinable()) worker_.join();
    // Zero means not yet reported, so the minimum keeps this block from running again.
    synthesisMs_ = std::max(workerMs, 1e-3);
    engine::Log::Info("audio: {} sounds synthesized in {:.0f} ms on a worker thread", buffers_.size(),
                      workerMs);
  }
}

void AudioOut::FinishLoading() {
  if (worker_.joinable()) worker_.join();
  Upload();
}

const ALuint* AudioOut::Buffer(const std::string& clip) {
  if (auto it = buffers_.find(clip); it != buffers_.end()) return &it->second;
  if (coming_.contains(clip)) return nullptr;  // still being synthesized
  if (warned_.insert(clip).second) engine::Log::Warning("audio: no sound \"{}\", it stays silent", clip);
  return nullptr;
}

void AudioOut::Sync(const engine::Node& root) {
  if (silent()) return;
  Upload();
  for (auto& [source, channel] : channels_) channel.seen = false;
  engine::Engine& engine = root.engine();
  const engine::Node* scene = engine.activeScene() != nullptr ? &engine.activeScene()->root() : nullptr;
  SyncTree(engine.persistentRoot());
  if (scene != nullptr && scene != &engine.persistentRoot()) SyncTree(*scene);
  if (&root != scene && &root != &engine.persistentRoot()) SyncTree(root);
  // Sources that left with their scene stop with it.
  for (auto it = channels_.begin(); it != channels_.end();) {
    // An unseen source may already be destroyed, so its address serves only as a key here and is
    // not followed.
    if (it->second.seen) {
      ++it;
    } else {
      Release(it->second);
      it = channels_.erase(it);
    }
  }
}

void AudioOut::SyncTree(const engine::Node& node) {
  // An inactive object's sources fall silent, as they would in the scene, so they are not visited.
  if (!node.activeSelf() || node.destroyed()) return;
  for (const auto& component : node.components()) {
    if (const auto* source = dynamic_cast<const engine::AudioSource*>(component.get())) SyncSource(*source);
  }
  for (const auto& child : node.children()) SyncTree(*child);
}

void AudioOut::SyncSource(const engine::AudioSource& source) {
  auto [it, made] = channels_.try_emplace(&source);
  Channel& channel = it->second;
  if (channel.seen) return;  // reached twice through the roots
  channel.seen = true;
  if (made) alGenSources(1, &channel.main);

  const unsigned oneShots = source.oneShotCount();
  // playCount includes the one-shots: 5 plays with 3 one-shots leave 2 for the main sound.
  const unsigned plays = source.playCount() - oneShots;
  // Counters that went back belong to a new source that took the address of a destroyed one.
  if (plays < channel.plays || oneShots < channel.oneShotsSeen) {
    channel.plays = 0;
    channel.oneShotsSeen = 0;
  }
  const float gain = Finite(source.volume, 0, 0, 4);
  const float pitch = Finite(source.pitch, 1, 0.05f, 4);
  // Volume, pitch and loop follow the source every frame, and are in place before a sound starts.
  alSourcef(channel.main, AL_GAIN, gain);
  alSourcef(channel.main, AL_PITCH, pitch);
  alSourcei(channel.main, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);

  // A changed count restarts the sound even if the same clip is playing; several plays since the
  // last look start it once. A stopped source also gives up waiting, and a clip that was still
  // loading starts once its buffer exists.
  if (plays != channel.plays && source.isPlaying()) {
    StartMain(channel, source);
  } else if (!source.isPlaying()) {
    channel.waiting = false;
    if (IsPlaying(channel.main)) alSourceStop(channel.main);
  } else if (channel.waiting && source.clip == channel.clip && buffers_.contains(channel.clip)) {
    StartMain(channel, source);
  }
  channel.plays = plays;

  // Every one-shot since the last look that the source still remembers.
  const unsigned first =
      std::max(channel.oneShotsSeen + 1, oneShots > engine::AudioSource::kRecentOneShots
                                             ? oneShots - engine::AudioSource::kRecentOneShots + 1
                                             : 1u);
  // One-shots are numbered from 1. With 2 seen and 5 made, this plays 3, 4 and 5, or just 4 and 5
  // if the source remembers two. With none new, first is past oneShots and nothing plays.
  for (unsigned n = first; n <= oneShots; ++n) {
    const engine::AudioSource::OneShot& shot = source.RecentOneShot(n);
    PlayOneShot(channel, shot.clip, Finite(shot.volume, 0, 0, 4), pitch);
  }
  channel.oneShotsSeen = oneShots;
}

void AudioOut::StartMain(Channel& channel, const engine::AudioSource& source) {
  alSourceStop(channel.main);
  alSourcei(channel.main, AL_BUFFER, 0);
  channel.clip = source.clip;
  const ALuint* buffer = Buffer(source.clip);
  // Only a clip still being synthesized is waited for; an unknown one is not tried again until the
  // next play.
  channel.waiting = buffer == nullptr && coming_.contains(source.clip);
  if (buffer == nullptr) return;
  alSourcei(channel.main, AL_BUFFER, static_cast<ALint>(*buffer));
  alSourcePlay(channel.main);
}

void AudioOut::PlayOneShot(Channel& channel, const std::string& clip, float gain, float pitch) {
  const ALuint* buffer = Buffer(clip);
  // A one-shot whose clip is not ready is dropped, not kept waiting like the main sound.
  if (buffer == nullptr) return;
  ALuint voice = 0;
  // A free voice if there is one; else a new one while the pool is small; else the oldest is cut.
  for (ALuint candidate : channel.oneShots) {
    if (!IsPlaying(candidate)) {
      voice = candidate;
      break;
    }
  }
  if (voice == 0 && channel.oneShots.size() < kOneShotVoices) {
    alGenSources(1, &voice);
    channel.oneShots.push_back(voice);
  }
  if (voice == 0) {
    // The index goes round the pool: with 4 voices and nextOneShot at 3, voice 3 is cut and 0
    // comes next.
    voice = channel.oneShots[channel.nextOneShot];
    channel.nextOneShot = (channel.nextOneShot + 1) % channel.oneShots.size();
  }
  // A voice cut in mid-sound must stop first, as OpenAL does not change the buffer of a playing
  // source.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(*buffer));
  alSourcef(voice, AL_GAIN, gain);
  alSourcef(voice, AL_PITCH, pitch);
  alSourcei(voice, AL_LOOPING, AL_FALSE);
  alSourcePlay(voice);
}

void AudioOut::Release(Channel& channel) {
  alSourceStop(channel.main);
  alDeleteSources(1, &channel.main);
  for (ALuint voice : channel.oneShots) {
    alSourceStop(voice);
    alDeleteSources(1, &voice);
  }
  channel.oneShots.clear();
}

std::optional<AudioOut::ChannelState> AudioOut::State(const engine::AudioSource& source) const {
  auto it = channels_.find(&source);
  // No channel means the source was not met by the last Sync, for example because its node is
  // inactive.
  if (it == channels_.end()) return std::nullopt;
  const Channel& channel = it->second;
  ChannelState state;
  state.clip = channel.clip;
  state.playing = IsPlaying(channel.main);
  ALint looping = AL_FALSE;
  alGetSourcei(channel.main, AL_LOOPING, &looping);
  state.looping = looping == AL_TRUE;
  alGetSourcef(channel.main, AL_GAIN, &state.gain);
  alGetSourcef(channel.main, AL_PITCH, &state.pitch);
  for (ALuint voice : channel.oneShots) state.oneShotsPlaying += IsPlaying(voice) ? 1 : 0;
  return state;
}

}  // namespace desktop
