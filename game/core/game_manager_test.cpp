/*
 * Runs the game scene for a frame and checks the manager through the save, the log and the labels
 * on screen. Time is driven by the scenario, so seconds and dates advance only as a test asks.
 * Values written straight to DataCtrl change the save alone, which is why the reset test refreshes
 * the display by hand before it resets.
 */
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using engine::DateTime;

struct GameManagerTest : ::testing::Test {
  testing::Scenario game;
  GameManagerTest() {
    game.StartInGame();
    game.Frames(1);
  }
  GameManager& manager() { return *GameManager::instance; }
};

// Entry L is 50 * 2^(L-1), so entry 10 is 50 * 512 = 25600.
TEST_F(GameManagerTest, ExpTableDoublesFromFifty) {
  const std::vector<double>& lvExp = manager().lvExp;
  ASSERT_EQ(lvExp.size(), 1000u);
  EXPECT_EQ(lvExp[0], 0);
  EXPECT_EQ(lvExp[1], 50);
  EXPECT_EQ(lvExp[2], 100);
  EXPECT_EQ(lvExp[10], 25600);
  EXPECT_TRUE(std::isfinite(lvExp[999]));
  // The last entry is about 1.3e302, still below the double limit of about 1.8e308. Doubling is
  // exact, so equality can be tested.
  EXPECT_EQ(lvExp[999], std::ldexp(50.0, 998));
  EXPECT_EQ(manager().gameMode, 0);
}

// The mission is told 1 per full minute, so 59 seconds report nothing and the 60th reports the
// first.
TEST_F(GameManagerTest, PlayTimeCountsSecondsAndReportsEveryFullMinute) {
  const int before = DataCtrl::PlayTime;
  game.Seconds(59);
  EXPECT_EQ(DataCtrl::PlayTime - before, 59);
  EXPECT_EQ(DailyMissionManager::instance->ReportedProgress("D_Playtime"), 0);
  game.Seconds(1);
  EXPECT_EQ(DataCtrl::PlayTime - before, 60);
  EXPECT_EQ(DailyMissionManager::instance->ReportedProgress("D_Playtime"), 1);
  game.Seconds(60);
  EXPECT_EQ(DailyMissionManager::instance->ReportedProgress("D_Playtime"), 2);
}

TEST_F(GameManagerTest, LastPlayedDateIsWrittenOncePerDay) {
  // With nine hours added, 14:59 UTC is one minute before local midnight.
  game.device.SetUtcOffset(engine::TimeSpan::FromHours(9));
  game.device.SetUtcNow(DateTime(2024, 3, 7, 14, 59, 0, engine::DateTimeKind::Utc));  // 23:59 in Seoul
  // Losing and gaining focus both run the date check: the first writes the day, the second finds
  // it already written.
  game.engine().SetFocus(false);
  game.engine().SetFocus(true);
  EXPECT_EQ(game.log.Count("[DEBUG] Set Last played date!"), 1u);
  EXPECT_EQ(game.log.Count("[DEBUG] Same day as last session."), 1u);
  EXPECT_EQ(game.prefs().GetString("LastPlayedDate"), "03/07/2024 00:00:00");

  // The local date is now the 8th while UTC is still on the 7th, so this write shows that the
  // local day counts.
  game.Seconds(61);  // past local midnight
  game.engine().SetFocus(false);
  EXPECT_EQ(game.log.Count("[DEBUG] Set Last played date!"), 2u);
  EXPECT_EQ(DataCtrl::LastPlayedDate.Get(), DateTime(2024, 3, 8));
}

TEST_F(GameManagerTest, ChallengeRungStaysWithinTheRoster) {
  // From rung 1 the step down is refused. Three steps up give 2, then 3, and the last is refused
  // at the roster's size.
  manager().opponentCount = 3;
  manager().PreOpponentChange();
  EXPECT_EQ(DataCtrl::ChallengeLv, 1);
  manager().NextOpponentChange();
  manager().NextOpponentChange();
  manager().NextOpponentChange();
  EXPECT_EQ(DataCtrl::ChallengeLv, 3);
  manager().PreOpponentChange();
  EXPECT_EQ(DataCtrl::ChallengeLv, 2);
}

TEST_F(GameManagerTest, ResetDeletesEveryKeyIncludingOthersKeys) {
  DataCtrl::Gold = 500.0;
  DataCtrl::PlayerLvl = 7;
  game.prefs().SetInt("CurrentSessionNumber", 4);
  manager().ResetGame();
  // The reset also reloads the fighters and the HUD, and none of that may write a key back. The
  // reads below then return their defaults.
  EXPECT_TRUE(game.prefs().Entries().empty());
  EXPECT_EQ(DataCtrl::Gold, 0.0);
  EXPECT_EQ(DataCtrl::PlayerLvl, 1);
}

TEST_F(GameManagerTest, ResetShowsTheFreshSaveOnTheHud) {
  auto text = [this](const char* name) {
    return game.engine().Find(name)->GetComponent<engine::Text>()->text;
  };
  EventsManager::GoldValueChanged(123456, "opponent_defeat");
  EventsManager::GemValueChanged(42, "daily_reward");
  DataCtrl::PlayerLvl = 7;
  DataCtrl::PlayerPower = 500.0;
  // The level and power above went straight into the save, so the label and the stats are
  // refreshed here; otherwise the reset would have no old values to replace.
  UIManager::instance->LvTextUpdate();
  PlayerData::Instance->UpdateAllPlayerDatas();
  ASSERT_EQ(text("GoldText"), "123.5K");
  manager().ResetGame();
  EXPECT_EQ(text("GoldText"), "0");
  EXPECT_EQ(text("GemText"), "0");
  EXPECT_EQ(text("LvText"), "Lv.1");
  EXPECT_NEAR(PlayerData::Instance->playerPowerSum, 2.02, 1e-6);  // the stats follow the reset too
}

// isTest is off by default, and Start sets the label's visibility from it.
TEST_F(GameManagerTest, TestLabelShowsOnlyInTestMode) {
  EXPECT_FALSE(game.engine().Find("TestText")->activeSelf());
}

}  // namespace
}  // namespace game
