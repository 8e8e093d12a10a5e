#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A burst of one-shots between two looks: every one of the last kRecentOneShots can still be read, by
// number, with the volume it was started at, and the plays stay countable apart from them.
TEST(AudioSourceTest, KeepsTheRecentOneShotsByNumberAcrossTheRingsEnd) {
  AudioSource source;
  source.volume = 0.5f;
  source.Play("MainBGM");
  const unsigned burst = AudioSource::kRecentOneShots + 3;
  for (unsigned i = 1; i <= burst; ++i) source.PlayOneShot("Coin" + std::to_string(i), i % 2 ? 1.0f : 0.5f);

  EXPECT_EQ(source.oneShotCount(), burst);
  EXPECT_EQ(source.playCount() - source.oneShotCount(), 1u);
  for (unsigned n = burst - AudioSource::kRecentOneShots + 1; n <= burst; ++n) {
    EXPECT_EQ(source.RecentOneShot(n).clip, "Coin" + std::to_string(n));
    EXPECT_FLOAT_EQ(source.RecentOneShot(n).volume, n % 2 ? 0.5f : 0.25f);
  }
  EXPECT_EQ(source.lastOneShot(), "Coin" + std::to_string(burst));
  EXPECT_EQ(source.clip, "MainBGM");
  EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace engine
