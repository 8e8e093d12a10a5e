#include "desktop/audio/synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "desktop/audio/sound_bank.h"

namespace desktop {
namespace {

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int count = 0;
  for (size_t i = from + 1; i < to; ++i) count += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
  return count;
}
// How rough a signal is: the mean square of its sample-to-sample steps, high for high frequencies.
double Roughness(const std::vector<float>& s) {
  double sum = 0;
  for (size_t i = 1; i < s.size(); ++i) sum += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
  return sum / static_cast<double>(s.size());
}

SoundDefinition Effect(std::vector<Voice> voices) {
  SoundDefinition sound;
  sound.id = "Test";
  sound.voices = std::move(voices);
  return sound;
}

TEST(SynthesizerTest, EveryShippedClipIsDeterministicAudibleInRangeAndOfItsLength) {
  std::string error;
  std::vector<std::string> problems;
  const auto bank = SoundBank::Load(error, problems);
  ASSERT_TRUE(bank) << error;
  for (const auto& [id, sound] : bank->clips()) {
    SCOPED_TRACE(id);
    const std::vector<float> a = Synthesizer::Render(sound);
    EXPECT_EQ(a, Synthesizer::Render(sound));
    EXPECT_EQ(a.size(), static_cast<size_t>(std::lround(sound.Length() * Synthesizer::kSampleRate)));
    EXPECT_LE(Peak(a), 1.0f);
    EXPECT_GT(Peak(a), 0.05f) << "silent";
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float s) { return std::isfinite(s); }));
  }
}

TEST(SynthesizerTest, AnEffectLastsUntilItsLastVoiceHasFadedOut) {
  Voice early, late;
  early.length = 0.3f;
  late.start = 0.1f;
  late.length = 0.2f;
  late.envelope.release = 0.15f;
  const SoundDefinition sound = Effect({early, late});
  EXPECT_NEAR(sound.Length(), 0.45f, 1e-6f);
  const std::vector<float> s = Synthesizer::Render(sound, 1000);
  ASSERT_EQ(s.size(), 450u);
  EXPECT_GT(Peak(s, 300, 400), 0.01f);  // the late voice's release
  EXPECT_LT(Peak(s, 445), 0.05f);       // faded to silence at the end
  EXPECT_EQ(Peak(s, 0, 1), 0.0f);       // a sine starts from zero
}

TEST(SynthesizerTest, ASweepRisesInPitchOverItsTime) {
  Voice v;
  v.freqFrom = 100;
  v.freqTo = 1600;
  v.length = 1;
  v.envelope = {0, 0, 1, 0};
  const std::vector<float> s = Synthesizer::Render(Effect({v}));
  const size_t tenth = s.size() / 10;
  const int start = ZeroCrossings(s, 0, tenth), end = ZeroCrossings(s, s.size() - tenth, s.size());
  // 100 x 16^t Hz: on average 115 Hz over the first tenth of a second and 1397 Hz over the last, two
  // zero crossings a period.
  EXPECT_NEAR(start, 23, 3);
  EXPECT_NEAR(end, 279, 6);
}

TEST(SynthesizerTest, ALowPassFilterTakesTheHighsOutOfNoise) {
  Voice noise;
  noise.wave = Wave::Noise;
  noise.length = 0.5f;
  noise.envelope = {0, 0, 1, 0};
  Voice filtered = noise;
  filtered.filter = {FilterType::LowPass, 300, 300, 0.7f};
  Voice high = noise;
  high.filter = {FilterType::HighPass, 6000, 6000, 0.7f};
  const double open = Roughness(Synthesizer::Render(Effect({noise})));
  EXPECT_LT(Roughness(Synthesizer::Render(Effect({filtered}))), open * 0.05);
  EXPECT_GT(Roughness(Synthesizer::Render(Effect({high}))), open * 0.5);
}

TEST(SynthesizerTest, OnlyAMixThatWouldClipIsScaledDown) {
  Voice loud;
  loud.gain = 1;
  loud.wave = Wave::Square;
  loud.length = 0.1f;
  loud.envelope = {0, 0, 1, 0};
  const std::vector<float> clipped = Synthesizer::Render(Effect({loud, loud, loud}));
  EXPECT_NEAR(Peak(clipped), 0.98f, 1e-4f);
  Voice quiet = loud;
  quiet.gain = 0.25f;
  EXPECT_NEAR(Peak(Synthesizer::Render(Effect({quiet}))), 0.25f, 1e-4f);
}

// A tune's last note rings on through the loop point into the tune's start, so the loop has no seam.
TEST(SynthesizerTest, ATuneWrapsItsRingingTailToItsStart) {
  SoundDefinition tune;
  tune.id = "Tune";
  tune.isMusic = true;
  tune.music.bpm = 60;
  tune.music.stepsPerBeat = 1;
  Track track;
  track.instrument.freqFrom = track.instrument.freqTo = 220;
  track.instrument.length = 0;
  track.instrument.gain = 1;
  track.instrument.envelope = {0.001f, 0, 1, 0.5f};
  track.notes = {NoteStep{{}, 1, false}, NoteStep{{440}, 1, false}};
  track.totalSteps = 2;
  tune.music.steps = 2;
  tune.music.tracks.push_back(track);
  const std::vector<float> s = Synthesizer::Render(tune, 8000);
  ASSERT_EQ(s.size(), 16000u);
  EXPECT_GT(Peak(s, 0, 2000), 0.4f);      // the release of the note at 1 s, after the wrap
  EXPECT_LT(Peak(s, 4800, 8000), 1e-6f);  // then the rest is silent until the note
  EXPECT_GT(Peak(s, 8000, 16000), 0.9f);
}

TEST(SynthesizerTest, PcmSamplesAreRoundedAndClamped) {
  const std::vector<int16_t> pcm = Synthesizer::ToPcm16({0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f});
  EXPECT_EQ(pcm, (std::vector<int16_t>{0, 32767, -32767, 16384, 32767, -32767}));
}

}  // namespace
}  // namespace desktop
