/*
 * Runs the started game scene to check two things: that clips land on their own channels at the
 * saved volumes, and that a camera shake stays within its bounds and ends where it began. The
 * fixture sets the volumes and starts the game before each test.
 */
#include "game/presentation/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "game/core/data_ctrl.h"
#include "game/effects/camera_shake.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

struct SoundAndShake : ::testing::Test {
  testing::Scenario game;
  SoundAndShake() {
    // Set before the game starts, because AudioManager copies the volumes to its channels when it
    // starts.
    DataCtrl::EfxVolume = 0.4f;
    DataCtrl::BGMVolume = 0.7f;
    game.StartInGame();
  }
  AudioManager& audio() { return *AudioManager::instance; }
};

TEST_F(SoundAndShake, ChannelsPlayTheirClipsAtTheSavedVolumes) {
  EXPECT_EQ(audio().BGMSource->clip, "MainBGM");
  EXPECT_TRUE(audio().BGMSource->isPlaying());
  EXPECT_FLOAT_EQ(audio().BGMSource->volume, 0.7f);
  EXPECT_FLOAT_EQ(audio().PlayerEfxSource->volume, 0.4f);

  audio().PlayEfx("SelectEfx");
  audio().PlayMessageEfx("Message");
  EXPECT_EQ(audio().EfxSound->clip, "SelectEfx");  // different kinds overlap on their own channels
  EXPECT_EQ(audio().MessageSource->clip, "Message");
  audio().PlayEfx("UpgradeEfx");  // the same kind cuts itself
  EXPECT_EQ(audio().EfxSound->clip, "UpgradeEfx");

  // The pitch is random, so many rolls are checked against the range.
  for (int i = 0; i < 50; ++i) {
    audio().PlayOpponentHitEfx("HitEfx01");
    EXPECT_GE(audio().OpponentEfxSource->pitch, 0.8f);
    EXPECT_LE(audio().OpponentEfxSource->pitch, 1.2f);
  }
  DataCtrl::EfxVolume = 0.1f;
  // Changing the setting alone leaves the channels as they were; this call passes it on.
  audio().UpdateEfxVolume();
  EXPECT_FLOAT_EQ(audio().GachaEfxSource->volume, 0.1f);
  EXPECT_FLOAT_EQ(audio().BGMSource->volume, 0.7f);  // the music keeps its own volume
}

TEST_F(SoundAndShake, AShakeMovesTheCameraWithinItsMagnitudeForATenthOfASecond) {
  CameraShake& shake = *CameraShake::instance;
  const engine::Vec3 rest = shake.camera->localPosition;
  shake.CameraShaking(shake.defeatAttackShaking);
  bool moved = false;
  for (int i = 0; i < 5; ++i) {
    game.Frames(1);
    const engine::Vec3 p = shake.camera->localPosition;
    const float dx = p.x - rest.x, dy = p.y - rest.y, dz = p.z - rest.z;
    // The magnitude is in arena units.
    EXPECT_LE(std::sqrt(dx * dx + dy * dy + dz * dz), 0.3f * shake.unitSize + 1e-4f);
    // Gathered over all five frames, as a single random offset could fall on the rest position.
    moved |= !(p == rest);
  }
  EXPECT_TRUE(moved);
  game.Frames(2);
  // Seven frames in, the camera must be back exactly, with no drift left for the next shake to
  // start from.
  EXPECT_EQ(shake.camera->localPosition, rest);
  EXPECT_EQ(shake.shakeDuration, 0);
}

}  // namespace
}  // namespace game
