// Fever and gold mode as the blows fill their gauges.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/combat/fever_manager.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/message_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

struct FeverGoldTest : ::testing::Test {
  testing::Scenario game{{}, testing::Scenario::Touch::ByHand};
  void Start() {
    game.StartInGame();
    game.Frames(2);
    OpponentManager::instance->StopAllCoroutines();  // a quiet opponent
  }
  FeverManager& fever() { return *FeverManager::instance; }
  GoldModeManager& gold() { return *GoldModeManager::instance; }
};

TEST_F(FeverGoldTest, TheTwoHundredthBlowStartsTenSecondsOfFever) {
  Start();
  const double power = PlayerData::Instance->playerPowerSum;
  for (int blow = 0; blow < 199; ++blow) fever().IncrementFever();
  EXPECT_FALSE(FeverManager::IsFever());
  EXPECT_FALSE(fever().slider->node().activeSelf());  // the bar shows only with fever
  EXPECT_FLOAT_EQ(fever().slider->value(), 199);
  fever().IncrementFever();
  EXPECT_TRUE(FeverManager::IsFever());
  EXPECT_TRUE(fever().slider->node().activeSelf());
  EXPECT_FLOAT_EQ(fever().slider->value(), 200);
  EXPECT_NEAR(PlayerData::Instance->playerPowerSum, power * 1.5, 1e-6);
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "FeverBGM");
  fever().IncrementFever();  // blows during fever do not count
  EXPECT_EQ(DataCtrl::FeverCount, 200.0f);

  game.Seconds(9.9);
  EXPECT_TRUE(FeverManager::IsFever());
  game.Seconds(0.15);
  EXPECT_FALSE(FeverManager::IsFever());
  EXPECT_EQ(DataCtrl::FeverCount, 0.0f);
  EXPECT_FALSE(fever().slider->node().activeSelf());
  EXPECT_NEAR(PlayerData::Instance->playerPowerSum, power, 1e-9);
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "MainBGM");
}

TEST_F(FeverGoldTest, AFullFeverGaugeComesBackAt195) {
  DataCtrl::FeverCount = 200.0f;  // saved before the restart
  Start();
  EXPECT_EQ(DataCtrl::FeverCount, 195.0f);
  EXPECT_FALSE(FeverManager::IsFever());
}

TEST_F(FeverGoldTest, GoldModeWaitsForItsButtonThenLastsTwentySeconds) {
  Start();
  gold().GoldModeBtn();
  EXPECT_EQ(MessageManager::instance->lastMessage(), 44);  // not ready
  for (int blow = 0; blow < 300; ++blow) gold().AddGoldModeCount();
  EXPECT_EQ(MessageManager::instance->lastMessage(), 45);  // ready
  EXPECT_FALSE(gold().isGoldMode);

  gold().GoldModeBtn();
  ASSERT_TRUE(gold().isGoldMode);
  EXPECT_EQ(gold().goldenCarriageHp,
            OpponentData::instance->opponentMaxHp[static_cast<size_t>(DataCtrl::ChallengeLv)]);
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "GoldModeBGM");
  game.Seconds(19.9);
  EXPECT_TRUE(gold().isGoldMode);
  gold().GoldenCarriageDestoryFun();  // destroyed just before the end: it does not come back
  game.Seconds(0.2);
  EXPECT_FALSE(gold().isGoldMode);
  EXPECT_EQ(DataCtrl::GoldModeCount, 0.0f);
  game.Seconds(0.5);
  EXPECT_FALSE(gold().GoldenCarriage->activeSelf());
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "MainBGM");
}

TEST_F(FeverGoldTest, CarriageHitsPayTheVictoryGoldAndTheOpponentWaits) {
  Start();
  DataCtrl::GoldModeCount = 300.0f;
  gold().GoldModeBtn();
  const double reward = PlayerData::Instance->goldRewardSum;
  auto* attack = game.engine().Find("attackBtn")->GetComponent<engine::Button>();
  game.engine().QueueInput([attack] { attack->Tap(); });
  game.Seconds(1);
  EXPECT_EQ(DataCtrl::Gold, reward);
  EXPECT_LT(gold().goldenCarriageHp, gold().goldenCarriageMaxHp);
  EXPECT_EQ(OpponentManager::instance->opponentHp, OpponentManager::instance->opponentMaxHp);
}

TEST_F(FeverGoldTest, ADestroyedCarriageTakesNoBlowUntilItStandsAgain) {
  Start();
  DataCtrl::GoldModeCount = 300.0f;
  gold().GoldModeBtn();
  const PlayerData& stats = *PlayerData::Instance;
  gold().goldenCarriageHp = stats.playerPowerSum * 0.5;  // one blow destroys it, criticals or not
  auto* attack = game.engine().Find("attackBtn")->GetComponent<engine::Button>();
  auto tap = [&] {
    game.engine().QueueInput([attack] { attack->Tap(); });
    game.Seconds(0.45);  // the blow lands well within the carriage's 0.5 s away
  };
  tap();
  const double destroyed = stats.goldModeRewardSum * 50;
  ASSERT_EQ(DataCtrl::Gold, destroyed);
  ASSERT_FALSE(gold().GoldenCarriage->activeSelf());
  const auto reported = [] {
    engine::Inspector inspector;
    DailyMissionManager::instance->Inspect(inspector);
    return inspector.fields()["reported"].value("D_Carriage_Win", 0.0);
  };
  EXPECT_EQ(reported(), 1.0);
  // A blow landing in the gap (a fast or auto-touched attack) hits nothing: no second reward or win.
  PlayerController::Instance->DoAttack();
  EXPECT_FALSE(gold().GoldenCarriage->activeSelf());
  EXPECT_EQ(DataCtrl::Gold, destroyed);
  EXPECT_EQ(reported(), 1.0);
  game.Seconds(0.5);
  ASSERT_TRUE(gold().GoldenCarriage->activeSelf());  // back, whole, and worth hitting again
  game.engine().QueueInput([attack] { attack->Tap(); });
  game.Seconds(1);
  EXPECT_GT(DataCtrl::Gold, destroyed);
}

TEST_F(FeverGoldTest, FeverCutShortByQuittingLeavesNoFeverStatsAfterTheRestart) {
  // Saved mid-fever: the flag and the full gauge, as a quit during fever leaves them.
  DataCtrl::IsFever = true;
  DataCtrl::FeverCount = 200.0f;
  Start();
  EXPECT_FALSE(FeverManager::IsFever());
  const PlayerData& stats = *PlayerData::Instance;
  EXPECT_NEAR(stats.playerPowerSum, 2.02, 1e-6);  // a fresh save's power, without fever's x1.5
  EXPECT_FLOAT_EQ(stats._playerAttackSpeedSum, 1.0f);
  EXPECT_NEAR(stats.attackCost, 1.01, 1e-6);
}

}  // namespace
}  // namespace game
