#include "desktop/audio/audio_out.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "game/testing/scenario.h"

namespace desktop {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AudioOutTest, SwitchedOffItSaysSoOnceAndSyncLeavesTheSceneAlone) {
  ScopedEnv off("ARENHOLD_AUDIO", "off");
  game::testing::Scenario game;
  auto audio = AudioOut::Open();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->silent());
  EXPECT_EQ(audio->clipCount(), 0u);
  EXPECT_TRUE(game.log.Contains("audio: switched off"));

  game.StartInGame();
  for (int frame = 0; frame < 3; ++frame) {
    game.Frames(1);
    audio->Sync(game.engine().activeScene()->root());
  }
  engine::Node* bgm = game.engine().Find("BGMSource");
  ASSERT_NE(bgm, nullptr);
  const auto* source = bgm->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip, "MainBGM");
  EXPECT_FALSE(audio->State(*source));
}

// OpenAL's null output: real sources and buffers with nothing to hear, so the channel logic runs as
// on a machine with speakers.
class AudioOutNullDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio = AudioOut::Open();
    if (audio->silent()) GTEST_SKIP() << "OpenAL has no null output here";
    audio->FinishLoading();
    game.StartInGame();
    root = &game.engine().activeScene()->root();
    channel = &root->AddChild("TestChannel").AddComponent<engine::AudioSource>();
  }
  void Frame() {
    game.Frames(1);
    audio->Sync(*root);
  }

  ScopedEnv drivers{"ALSOFT_DRIVERS", "null"};
  game::testing::Scenario game;
  std::unique_ptr<AudioOut> audio;
  engine::Node* root = nullptr;
  engine::AudioSource* channel = nullptr;
};

// Music asked for while its clip is still being synthesized starts once the clip is ready.
TEST(AudioOutTest, MusicAskedForBeforeItsClipIsReadyStartsWhenItIs) {
  ScopedEnv drivers("ALSOFT_DRIVERS", "null");
  game::testing::Scenario game;
  auto audio = AudioOut::Open();
  if (audio->silent()) GTEST_SKIP() << "OpenAL has no null output here";
  game.StartInTitle();
  // The worker makes the music last, so at this first look the title's tune is still being made.
  audio->Sync(game.engine().activeScene()->root());
  audio->FinishLoading();
  audio->Sync(game.engine().activeScene()->root());
  const auto* music = game.engine().Find("AudioMusic")->GetComponent<engine::AudioSource>();
  const auto state = audio->State(*music);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->clip, "TitleBGM");
  EXPECT_TRUE(state->playing);
  EXPECT_GT(audio->synthesisMilliseconds(), 0);
  EXPECT_FALSE(game.log.Contains("no sound \"TitleBGM\""));
}

TEST_F(AudioOutNullDeviceTest, EveryClipIsSynthesizedAndTheMusicLoopsOnItsChannel) {
  EXPECT_GE(audio->clipCount(), 30u);
  Frame();
  const auto* bgm = game.engine().Find("BGMSource")->GetComponent<engine::AudioSource>();
  const auto state = audio->State(*bgm);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->clip, "MainBGM");
  EXPECT_TRUE(state->playing);
  EXPECT_TRUE(state->looping);
}

TEST_F(AudioOutNullDeviceTest, PlayStopVolumeAndPitchReachTheChannel) {
  channel->volume = 0.5f;
  channel->pitch = 1.2f;
  channel->Play("SwingSwordEfx01");
  Frame();
  auto state = audio->State(*channel);
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->playing);
  EXPECT_EQ(state->clip, "SwingSwordEfx01");
  EXPECT_FLOAT_EQ(state->gain, 0.5f);
  EXPECT_FLOAT_EQ(state->pitch, 1.2f);
  EXPECT_FALSE(state->looping);

  // The volume follows while it plays; a stop stops it.
  channel->volume = 0.25f;
  Frame();
  EXPECT_FLOAT_EQ(audio->State(*channel)->gain, 0.25f);
  channel->Stop();
  Frame();
  EXPECT_FALSE(audio->State(*channel)->playing);

  // A second Play() of the same clip starts it again; bad numbers read as silence and normal pitch.
  channel->volume = std::nanf("");
  channel->pitch = -3;
  channel->Play();
  Frame();
  state = audio->State(*channel);
  EXPECT_TRUE(state->playing);
  EXPECT_FLOAT_EQ(state->gain, 0.0f);
  EXPECT_GT(state->pitch, 0.0f);
}

TEST_F(AudioOutNullDeviceTest, OneShotsOfOneFrameAllSoundOverTheChannelsClip) {
  channel->Play("MainBGM");
  for (int i = 0; i < 3; ++i) channel->PlayOneShot("CoinsEfx");
  Frame();
  auto state = audio->State(*channel);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->oneShotsPlaying, 3);
  EXPECT_EQ(state->clip, "MainBGM");
  EXPECT_TRUE(state->playing);
  // More than the pool holds cut the oldest rather than pile up.
  for (int i = 0; i < 6; ++i) channel->PlayOneShot("CoinsEfx");
  Frame();
  EXPECT_EQ(audio->State(*channel)->oneShotsPlaying, 4);
}

TEST_F(AudioOutNullDeviceTest, AnUnknownClipIsLoggedOnceAndStaysSilent) {
  game.log.Take();
  channel->Play("NoSuchClip");
  Frame();
  channel->Play("NoSuchClip");
  channel->PlayOneShot("NoSuchClip");
  Frame();
  int lines = 0;
  for (const auto& line : game.log.Lines()) lines += line.text.find("NoSuchClip") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(audio->State(*channel)->playing);
}

TEST_F(AudioOutNullDeviceTest, AChannelThatLeavesTheSceneIsReleased) {
  channel->Play("MainBGM");
  Frame();
  ASSERT_TRUE(audio->State(*channel));
  const engine::AudioSource* gone = channel;
  channel->node().Destroy();
  Frame();
  EXPECT_FALSE(audio->State(*gone));
  // Loading the title drops the game scene's channels and picks up the title's music.
  game.engine().LoadScene(0);
  game.Frames(2);
  audio->Sync(game.engine().activeScene()->root());
  const auto* music = game.engine().Find("AudioMusic")->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(audio->State(*music));
  EXPECT_EQ(audio->State(*music)->clip, "TitleBGM");
}

}  // namespace
}  // namespace desktop
