// The player's numbers at their edges: critical tiers folding into power, item ranks at the top, a
// maximum that shrinks under the stored values, EXP that spans several levels or meets the level cap,
// and the blood that gathers on a weakened fighter in a challenge.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/fighter_look.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_manager.h"
#include "game/effects/object_pooling_manager.h"
#include "game/effects/reward_spawn_move.h"
#include "game/progression/item_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

struct PlayerStatsTest : ::testing::Test {
  testing::Scenario game;

  void SetUp() override {
    game.StartInGame();
    game.Frames(2);
  }
  PlayerData& stats() { return *PlayerData::Instance; }
  GameManager& manager() { return *GameManager::instance; }
};

TEST_F(PlayerStatsTest, ACertainCriticalTierMovesIntoPowerAndTheNextTierRolls) {
  // Distinct powers per tier tell them apart: critical 1.6, super 1.7, ultra at its fixed 1.5.
  DataCtrl::PlayerCriticalPower = 1.6f;
  DataCtrl::PlayerSuperCriticalPower = 1.7f;
  struct Case {
    int critical, superCritical;
    double foldedIntoPower;  // times the power without criticals
    int rolledProbability;
    double appliedPower;
  };
  const Case cases[] = {
      {10, 10, 1, 10, 1.6},              // the first tier rolls at its own chance
      {999, 10, 1, 999, 1.6},            // not yet certain
      {1000, 10, 1.6, 10, 1.7},          // certain: folded in, the super tier rolls
      {1000, 1000, 1.6 * 1.7, 10, 1.5},  // both folded in, the ultra tier rolls
  };
  stats().UpdateAllPlayerDatas();
  const double basePower = stats().playerPowerSum;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "critical " << c.critical << " super " << c.superCritical);
    DataCtrl::PlayerCriticalProbability = c.critical;
    DataCtrl::PlayerSuperCriticalProbability = c.superCritical;
    stats().UpdateAllPlayerDatas();
    stats().CriticalAddedPow();
    EXPECT_NEAR(stats().playerPowerSum / basePower, c.foldedIntoPower, 1e-6);
    EXPECT_EQ(PlayerController::Instance->probability, c.rolledProbability);
    EXPECT_NEAR(stats().appliedCriticalPower, c.appliedPower, 1e-6);
  }
}

TEST_F(PlayerStatsTest, TheTopWeaponAndCostumeRanksCutStaminaCostsAndBlockedDamage) {
  ItemManager& items = *ItemManager::Instance;
  items.SetCurrentWeapon(items.GetWeaponSettingByID(29));
  items.SetCurrentCostume(items.GetCostumeSettingByID(29));
  stats().UpdateAllPlayerDatas();
  EXPECT_FLOAT_EQ(stats().staminaReduceBuff, 0.42f);
  EXPECT_FLOAT_EQ(stats().defenseBuff, 0.13f);
  // The costume's buff makes the stamina large; compare relatively.
  const auto near = [](double actual, double expected) { return std::abs(actual / expected - 1) < 1e-6; };
  EXPECT_TRUE(near(stats().attackCost, stats().playerPowerSum * 0.5 * 0.42));
  EXPECT_TRUE(near(stats().defenseCost, stats().playerMaxStaminaSum * 0.1 * 0.42));
  EXPECT_TRUE(near(stats().avoidCost, stats().playerMaxStaminaSum * 0.2 * 0.42));
  EXPECT_EQ(stats().staminaCost[0], stats().attackCost);

  // The body shows what is equipped; a preview changes the picture, not the equipment.
  stats().PlayerSpriteUpdate();
  EXPECT_EQ(stats().weaponFrame, 29);
  EXPECT_EQ(stats().costumeFrame, 29);
  // The body's look, which the window draws from, follows.
  ASSERT_NE(stats().look, nullptr);
  EXPECT_FALSE(stats().look->opponent);
  EXPECT_EQ(stats().look->weapon, 29);
  EXPECT_EQ(stats().look->costume, 29);
  stats().PlayerWeaponSwitchForUa(3);
  stats().PlayerCostumeSwitchForUa(4);
  EXPECT_EQ(stats().weaponFrame, 3);
  EXPECT_EQ(stats().costumeFrame, 4);
  EXPECT_EQ(stats().look->weapon, 3);
  EXPECT_EQ(stats().look->costume, 4);
  EXPECT_EQ(items.CurrentWeapon().ID(), 29);
}

TEST_F(PlayerStatsTest, ALowerMaximumClampsTheStoredValuesAtOnceAndAHigherOneLeavesThem) {
  DataCtrl::PlayerCurrentHp = stats().playerMaxHpSum;
  DataCtrl::PlayerCurrentStamina = stats().playerMaxStaminaSum;
  DataCtrl::PlayerMaxHp = 5.0;
  DataCtrl::PlayerMaxStamina = 4.0;
  stats().UpdateAllPlayerDatas();
  EXPECT_NEAR(stats().playerMaxHpSum, 1.01 * 5 * 2, 1e-5);
  // Saved as text with 15 significant digits.
  EXPECT_NEAR(DataCtrl::PlayerCurrentHp, stats().playerMaxHpSum, 1e-12);
  EXPECT_NEAR(DataCtrl::PlayerCurrentStamina, stats().playerMaxStaminaSum, 1e-12);

  const double hp = DataCtrl::PlayerCurrentHp;
  DataCtrl::PlayerMaxHp = 50.0;
  stats().UpdateAllPlayerDatas();
  EXPECT_EQ(DataCtrl::PlayerCurrentHp, hp);
}

TEST_F(PlayerStatsTest, AnExpRewardOverThreeLevelsGainsAtMostOneLevelPerFrame) {
  const std::vector<double>& lvExp = manager().lvExp;
  std::vector<int> raised;
  engine::Subscription sub =
      EventsManager::OnPlayerLevelChanged.Subscribe([&](int level) { raised.push_back(level); });
  DataCtrl::CurrentExp = 0.0;
  const double leftOver = lvExp[4] / 2;
  // What the EXP pick-up leaves when its reward overshoots the level.
  stats().destiExp = lvExp[1] + lvExp[2] + lvExp[3] + leftOver;
  stats().destiExp02 = stats().destiExp - lvExp[1];

  int frames = 0;
  while (DataCtrl::PlayerLvl < 4 && frames < 2000) {
    const int before = DataCtrl::PlayerLvl;
    game.Frames(1);
    ++frames;
    ASSERT_LE(DataCtrl::PlayerLvl - before, 1) << "frame " << frames;
  }
  EXPECT_EQ(raised, (std::vector<int>{2, 3, 4}));
  // The rest of the reward goes on filling the new level's bar.
  EXPECT_NEAR(stats().destiExp, leftOver, 1e-6);
  EXPECT_LT(stats().destiExp02, 0);
  game.Seconds(2);
  EXPECT_EQ(DataCtrl::PlayerLvl, 4);
  EXPECT_NEAR(DataCtrl::CurrentExp, leftOver, leftOver * 0.01);
}

// A duel's EXP claimed just before the player quits: the bar has shown a twentieth of it, the save must
// hold all of it, with the level it completes.
TEST_F(PlayerStatsTest, AQuitSavesTheExpTheBarHasNotShownYet) {
  const double need = manager().lvExp[1];  // copied: the manager goes with the quit
  DataCtrl::CurrentExp = 0.0;
  const double reward = need * 1.25;  // as the duel's result leaves it
  stats().destiExp = reward;
  stats().destiExp02 = reward - need;
  game.Frames(1);
  ASSERT_LT(DataCtrl::CurrentExp, reward / 2) << "the bar has only begun to move";
  ASSERT_EQ(DataCtrl::PlayerLvl, 1);

  engine::PrefStore& saved = game.prefs();
  game.engine().Quit();
  EXPECT_EQ(saved.GetInt("playerLv", 1), 2);
  EXPECT_NEAR(std::stod(saved.GetString("currentExp", "0")), reward - need, 1e-9);
}

// The last victory's EXP orb still on its way to the bar when the player quits: it counts.
TEST_F(PlayerStatsTest, AQuitSavesTheExpOfAnOrbStillInFlight) {
  DataCtrl::CurrentExp = 0.0;
  stats().destiExp = 0;
  ObjectPoolingManager::instance->ExpRewardSpawn();
  game.Frames(1);
  bool flyingOrb = false;
  for (engine::Behaviour* behaviour : game.engine().Behaviours()) {
    auto* move = dynamic_cast<RewardSpawnMove*>(behaviour);
    flyingOrb = flyingOrb ||
                (move != nullptr && move->kind == RewardSpawnMove::kExp && move->node().activeInHierarchy());
  }
  ASSERT_TRUE(flyingOrb);
  const double flying = stats().expRewardSum;
  ASSERT_GT(flying, 0);
  ASSERT_LT(flying, manager().lvExp[1]) << "no level-up on the way";
  ASSERT_EQ(DataCtrl::CurrentExp, 0.0);

  engine::PrefStore& saved = game.prefs();
  game.engine().Quit();
  EXPECT_NEAR(std::stod(saved.GetString("currentExp", "0")), flying, 1e-9);
}

TEST_F(PlayerStatsTest, AtTheLevelCapExpStillGrowsButNoLevelIsGained) {
  const double pastEveryThreshold = manager().lvExp.back() * 4;
  // The last level-up: nothing carries over into a level that has no next one.
  DataCtrl::PlayerLvl = 999;
  DataCtrl::CurrentExp = 0.0;
  stats().destiExp = pastEveryThreshold;
  stats().destiExp02 = stats().destiExp - manager().lvExp[999];
  game.Frames(10);
  EXPECT_EQ(DataCtrl::PlayerLvl, 1000);
  EXPECT_EQ(stats().destiExp, 0);

  // A reward at the cap fills the bar without end.
  stats().destiExp = pastEveryThreshold;
  stats().destiExp02 = pastEveryThreshold;
  double exp = DataCtrl::CurrentExp;
  for (int frame = 0; frame < 20; ++frame) {
    game.Frames(1);
    ASSERT_GT(DataCtrl::CurrentExp, exp) << "frame " << frame;
    exp = DataCtrl::CurrentExp;
  }
  EXPECT_GT(exp, manager().lvExp.back());
  EXPECT_EQ(DataCtrl::PlayerLvl, 1000);
}

TEST_F(PlayerStatsTest, BloodGathersOnAWeakenedFighterOnlyInAChallenge) {
  const int spots = static_cast<int>(stats().PlayerBlood.size());
  ASSERT_GE(spots, 12);
  struct Case {
    int mode;
    double hpShare;
    int shown;
  };
  const Case cases[] = {
      {0, 0.05, 0},      // training never bleeds
      {1, 0.96, 0},      // barely scratched
      {1, 0.5, 5},       // one spot per tenth lost
      {1, 0.25, 9},      // 10 - 2, and one more near the end
      {1, 0.05, spots},  // every spot, however many there are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " hp share " << c.hpShare);
    stats().PlayerReload();
    ASSERT_EQ(stats().BloodShown(), 0);
    manager().gameMode = c.mode;
    DataCtrl::PlayerCurrentHp = stats().playerMaxHpSum * c.hpShare;
    for (int hit = 0; hit < 40; ++hit) stats().PlayerBloodEffect();
    EXPECT_EQ(stats().BloodShown(), c.shown);
    for (const engine::Image* spot : stats().PlayerBlood) {
      if (!spot->node().activeSelf()) continue;
      EXPECT_NE(std::find(stats().BloodSprite.begin(), stats().BloodSprite.end(), spot->spriteId),
                stats().BloodSprite.end());
    }
  }
  manager().gameMode = 0;
}

// The window draws the fighters from their bodies' looks: a tired, hurt fighter shows it there in the
// same frame as in the managers' own frames.
TEST_F(PlayerStatsTest, TheFightersLooksFollowTheirFaceAndSweatEveryFrame) {
  const engine::FighterLook& player = *stats().look;
  ASSERT_NE(OpponentManager::instance, nullptr);
  const OpponentManager& opponent = *OpponentManager::instance;
  ASSERT_NE(opponent.look, nullptr);
  DataCtrl::PlayerCurrentStamina = stats().playerMaxStaminaSum * 0.35;
  DataCtrl::PlayerCurrentHp = stats().playerMaxHpSum * 0.3;
  game.Frames(1);
  EXPECT_GT(stats().sweatFrame, 0);
  EXPECT_NE(stats().faceFrame, 0);
  EXPECT_EQ(player.sweat, stats().sweatFrame);
  EXPECT_EQ(player.face, stats().faceFrame);
  EXPECT_EQ(opponent.look->face, opponent.OpponentFace.frame);
}

TEST_F(PlayerStatsTest, WithoutSplashSpritesOrSpotsNoBloodShows) {
  manager().gameMode = 1;
  DataCtrl::PlayerCurrentHp = stats().playerMaxHpSum * 0.05;
  const std::vector<std::string> sprites = stats().BloodSprite;
  stats().BloodSprite.clear();
  stats().PlayerBloodEffect();
  EXPECT_EQ(stats().BloodShown(), 0);
  stats().BloodSprite = sprites;
  const std::vector<engine::Image*> spots = stats().PlayerBlood;
  stats().PlayerBlood.clear();
  stats().PlayerBloodEffect();  // must not spin looking for a spot
  EXPECT_EQ(stats().BloodShown(), 0);
  stats().PlayerBlood = spots;
  manager().gameMode = 0;
}

}  // namespace
}  // namespace game
