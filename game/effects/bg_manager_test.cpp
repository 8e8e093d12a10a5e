#include "game/effects/bg_manager.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/core/data_ctrl.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

TEST(BgManager, TheGroundFollowsTheFoughtStageAndTheEvilStagesAreTinted) {
  // Stage 4 (entries 40 to 49) can be fought in the new layout only.
  GameOptions options;
  options.remoteOverrides = {{"NewProgressionLoop", "1"}};
  testing::Scenario game(options);
  game.StartInTitle();
  game.Frames(3);  // the remote values arrive before the roster is built
  game.app().LoadGameScene();
  game.Frames(1);
  BgManager& bg = *BgManager::instance;
  EXPECT_EQ(bg.BGSprite->spriteId, "bg/training/0");
  EXPECT_EQ(bg.BGSprite->color, engine::Color::White());

  DataCtrl::CurrentOpponent = 45;
  bg.BgUpdate();
  EXPECT_EQ(bg.BGSprite->spriteId, "bg/training/4");
  EXPECT_EQ(bg.BGSprite->color, bg.BGEvilColor);
  EXPECT_EQ(bg.BGForShakingSprite->spriteId, bg.BGSprite->spriteId);

  bg.TrainingBG[2].clear();  // a stage without its own ground shows the first one
  DataCtrl::CurrentOpponent = 21;
  bg.BgUpdate();
  EXPECT_EQ(bg.BGSprite->spriteId, "bg/training/0");
}

}  // namespace
}  // namespace game
