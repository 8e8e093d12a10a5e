#pragma once
// Turns a sound definition into mono samples: each voice is an oscillator through an envelope and a
// filter, mixed, and scaled down only if the mix would clip. Deterministic: the noise comes from a
// generator seeded by the clip's id, so a clip sounds the same on every start and in every test.

#include <cstdint>
#include <vector>

#include "desktop/audio/sound_definition.h"

namespace desktop {

class Synthesizer {
 public:
  static constexpr int kSampleRate = 44100;

  // Samples in [-1, 1], round(Length() * sampleRate) of them (at least one). A tune's notes that ring
  // past the loop's end come back in at its start, so the loop has no seam.
  static std::vector<float> Render(const SoundDefinition& sound, int sampleRate = kSampleRate);
  static std::vector<int16_t> ToPcm16(const std::vector<float>& samples);
};

}  // namespace desktop
