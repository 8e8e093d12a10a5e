#include "desktop/audio/synthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace desktop {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A sine table with linear interpolation: start-up synthesizes about a minute of sound, and std::sin
// per sample per voice would cost most of the start-up budget on its own.
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kSize);
  }
  float operator()(float phase) const {  // phase in [0, 1)
    const float x = phase * kSize;
    const int i = std::clamp(static_cast<int>(x), 0, kSize - 1);
    const float f = x - static_cast<float>(i);
    return table_[static_cast<size_t>(i)] +
           (table_[static_cast<size_t>(i) + 1] - table_[static_cast<size_t>(i)]) * f;
  }

 private:
  std::array<float, kSize + 1> table_{};
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

uint32_t HashText(const std::string& text, uint32_t salt) {
  uint32_t h = 2166136261u ^ salt;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h == 0 ? 1 : h;
}

// The envelope's level `t` seconds into a voice whose gate is `gate` seconds long.
float EnvelopeLevel(const Envelope& e, float t, float gate) {
  auto held = [&e](float time) {
    if (time < e.attack) return e.attack > 0 ? time / e.attack : 1.0f;
    const float d = time - e.attack;
    if (d < e.decay) return 1 - (1 - e.sustain) * (e.decay > 0 ? d / e.decay : 1.0f);
    return e.sustain;
  };
  if (t < gate) return held(t);
  const float r = t - gate;
  if (r >= e.release) return 0;
  return held(gate) * (1 - r / e.release);
}

// One voice added into `out` from sample `first` on, `pitch` times its own frequencies. With `wrap`,
// what runs past the end comes back in at the start (the seam of a looping tune).
void RenderVoice(const Voice& v, float pitch, float gate, long first, uint32_t seed, int rate, bool wrap,
                 std::vector<float>& out) {
  const long n = static_cast<long>(out.size());
  const float release = std::max(0.0f, v.envelope.release);
  const long count = static_cast<long>(std::ceil((gate + release) * static_cast<float>(rate)));
  const float sweep = v.sweep > 0 ? v.sweep : std::max(gate, 1e-3f);
  const float from = std::max(1.0f, v.freqFrom * pitch), to = std::max(1.0f, v.freqTo * pitch);
  // The slide multiplies the frequency by the same factor every sample: an exponential sweep without
  // a pow() per sample.
  const long sweepSamples = static_cast<long>(sweep * static_cast<float>(rate));
  const float perSample = std::pow(to / from, 1.0f / static_cast<float>(std::max(1L, sweepSamples)));
  float base = from;
  const float dt = 1.0f / static_cast<float>(rate);
  const SineTable& sine = Sine();
  uint32_t noise = seed;
  float phase = 0;
  // A state-variable filter (trapezoidal form), its coefficients refreshed every 16 samples.
  float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
  const bool filtered = v.filter.type != FilterType::None;
  const bool sliding = v.filter.from != v.filter.to;
  const bool vibrato = v.vibratoDepth != 0 && v.vibratoHz > 0;
  float wobble = 1;
  const float nyquist = 0.45f * static_cast<float>(rate);
  for (long i = 0; i < count; ++i) {
    long at = first + i;
    if (at >= n) {
      if (!wrap) break;
      at %= n;
    }
    if (at < 0) continue;
    const float t = static_cast<float>(i) * dt;
    // Slow-moving values (vibrato, filter cutoff) are refreshed every 16 samples: far below hearing,
    // and exp2/tan per sample would be most of the start-up's synthesis time.
    const bool refresh = i % 16 == 0;
    if (refresh && vibrato) {
      float cycles = v.vibratoHz * t;
      cycles -= std::floor(cycles);
      wobble = std::exp2(v.vibratoDepth / 12 * sine(cycles));
    }
    const float f = base * wobble;
    if (i < sweepSamples) base *= perSample;
    phase += f * dt;
    phase -= std::floor(phase);
    float s = 0;
    switch (v.wave) {
      case Wave::Sine:
        s = sine(phase);
        break;
      case Wave::Square:
        s = phase < v.duty ? 1.0f : -1.0f;
        break;
      case Wave::Saw:
        s = 2 * phase - 1;
        break;
      case Wave::Triangle:
        s = 4 * std::abs(phase - 0.5f) - 1;
        break;
      case Wave::Noise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        s = static_cast<float>(noise) / 2147483648.0f - 1;
        break;
    }
    if (filtered) {
      if (refresh && (i == 0 || sliding)) {
        const float progress = std::min(1.0f, t / std::max(gate, 1e-3f));
        const float cutoff =
            std::clamp(v.filter.from * std::pow(v.filter.to / v.filter.from, progress), 20.0f, nyquist);
        const float g = std::tan(std::numbers::pi_v<float> * cutoff / static_cast<float>(rate));
        k = 1 / std::max(0.1f, v.filter.resonance);
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
      }
      const float v3 = s - ic2;
      const float v1 = a1 * ic1 + a2 * v3;
      const float v2 = ic2 + a2 * ic1 + a3 * v3;
      ic1 = 2 * v1 - ic1;
      ic2 = 2 * v2 - ic2;
      s = v.filter.type == FilterType::LowPass    ? v2
          : v.filter.type == FilterType::HighPass ? s - k * v1 - v2
                                                  : v1;
    }
    out[static_cast<size_t>(at)] += s * v.gain * EnvelopeLevel(v.envelope, t, gate);
  }
}

}  // namespace

float SoundDefinition::Length() const {
  if (isMusic) {
    const float step =
        60.0f / std::max(1.0f, music.bpm) / static_cast<float>(std::max(1, music.stepsPerBeat));
    return static_cast<float>(music.steps) * step;
  }
  float end = 0;
  for (const Voice& v : voices) end = std::max(end, v.start + v.length + std::max(0.0f, v.envelope.release));
  return end;
}

std::vector<float> Synthesizer::Render(const SoundDefinition& sound, int sampleRate) {
  const int rate = std::max(1000, sampleRate);
  const size_t count = std::max<size_t>(1, static_cast<size_t>(std::lround(sound.Length() * rate)));
  std::vector<float> out(count, 0.0f);
  uint32_t voiceNumber = 0;
  if (!sound.isMusic) {
    for (const Voice& v : sound.voices) {
      RenderVoice(v, 1, v.length, std::lround(v.start * rate), HashText(sound.id, ++voiceNumber), rate, false,
                  out);
    }
  } else {
    const Music& m = sound.music;
    const float step = 60.0f / std::max(1.0f, m.bpm) / static_cast<float>(std::max(1, m.stepsPerBeat));
    for (const Track& track : m.tracks) {
      if (track.notes.empty() || track.totalSteps <= 0) continue;
      const Voice& instrument = track.instrument;
      // The track repeats until the tune's end: a one-bar beat under a four-bar melody.
      int at = 0;
      for (size_t i = 0; at < m.steps; i = (i + 1) % track.notes.size()) {
        const NoteStep& note = track.notes[i];
        float gate = static_cast<float>(note.steps) * step;
        if (instrument.length > 0) gate = std::min(gate, instrument.length);
        const long first = std::lround((static_cast<float>(at) * step + instrument.start) * rate);
        if (note.ownPitch) {
          RenderVoice(instrument, 1, gate, first, HashText(sound.id, ++voiceNumber), rate, true, out);
        }
        for (float freq : note.freqs) {
          RenderVoice(instrument, freq / std::max(1.0f, instrument.freqFrom), gate, first,
                      HashText(sound.id, ++voiceNumber), rate, true, out);
        }
        at += std::max(1, note.steps);
      }
    }
  }
  float peak = 0;
  for (float& s : out) {
    s *= sound.gain;
    peak = std::max(peak, std::abs(s));
  }
  // Only a mix that would clip is scaled, so quiet clips keep the loudness their recipe gives them.
  constexpr float kCeiling = 0.98f;
  if (peak > kCeiling) {
    const float scale = kCeiling / peak;
    for (float& s : out) s *= scale;
  }
  return out;
}

std::vector<int16_t> Synthesizer::ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
  }
  return pcm;
}

}  // namespace desktop
