// The boosters as a player meets them, through the driver and the real ad overlay: a free use, a video
// once the free use is gone, a restart on the same day, and a video closed early.

#include "game/ads/ads_buff_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "driver/driver.h"
#include "driver/testing/driver_script.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/scripted_rewarded_video.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using Json = nlohmann::json;

struct Played {
  std::vector<Json> lines;
  std::string output;
};

Played Play(const std::string& script, const std::string& now = "2024-03-07T12:00:00Z") {
  DriverOptions options;
  options.startInGame = true;
  options.now = now;
  options.tzOffsetMinutes = 0;
  options.culture = "en-US";
  options.remoteOverrides = {{"InputTutorial", "0"}};  // the menus of a player past the tutorial
  testing::DriverScriptRun played = testing::RunDriverScript(std::move(options), script);
  return {std::move(played.lines), std::move(played.output)};
}

double Field(const Json& dump, const std::string& kind, const std::string& field) {
  for (const Json& behaviour : dump["dump"])
    if (behaviour["kind"] == kind) {
      const Json& value = behaviour["fields"][field];
      return value.is_boolean() ? value.get<bool>() : value.get<double>();
    }
  ADD_FAILURE() << "no " << kind;
  return 0;
}

TEST(Boosters, AutoTouchIsOnAtEveryStartAndTheInFightButtonSwitchesIt) {
  const Played run = Play(
      "wait 2\n"
      "dump\n"  // 0: on, and the fighter fights by itself
      "tap autoTouchBtn\n"
      "dump\n"  // 1: off
      "log\n"   // 2
      "restart\n"
      "dump\n");  // 3: on again
  ASSERT_EQ(run.lines.size(), 4u) << run.output;
  for (const auto& [line, on] : {std::pair{0, true}, {1, false}, {3, true}}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Field(run.lines[static_cast<size_t>(line)], "PlayerController", "autoTouchEnabled"), on);
  }
  EXPECT_LT(Field(run.lines[0], "OpponentManager", "opponentHp"),
            Field(run.lines[0], "OpponentManager", "opponentMaxHp"));
  EXPECT_NE(run.lines[2].dump().find("Auto touch called!"), std::string::npos);
}

TEST(Boosters, TheDoubleAbilityBuffsFreeUseDoublesPowerOutlivesARestartAndIsNotSoldForAVideo) {
  const Played run = Play(
      "tap autoTouchBtn\n"  // by hand: no kill raises the level meanwhile
      "wait 3\n"
      "dump\n"  // 0: power before
      "tap BottomBtn8\n"
      "tap boosterBtn2\n"                               // the day's free use
      "prefs adsX2BuffFreeCount adsX2BuffRemainTime\n"  // 1
      "dump\n"                                          // 2: doubled
      "restart\n"
      "dump\n"  // 3: doubled at once after the restart
      "tap autoTouchBtn\n"
      "tap BottomBtn8\n"
      "wait 301\n"
      "text boosterBtn2/btnText\n"      // 4: the free use is gone, and no video is offered for it
      "active boosterBtn2/videoIcon\n"  // 5
      "tap boosterBtn2\n"
      "active adOverlay\n"                                // 6 (or 7 after a refusal line)
      "prefs adsX2BuffRemainTime nbRvWatched adsSum\n");  // last
  ASSERT_GE(run.lines.size(), 8u) << run.output;
  const double before = Field(run.lines[0], "PlayerData", "playerPowerSum");
  EXPECT_EQ(run.lines[1]["prefs"]["adsX2BuffFreeCount"]["value"], 0);
  EXPECT_EQ(run.lines[1]["prefs"]["adsX2BuffRemainTime"]["value"], 300);
  EXPECT_DOUBLE_EQ(Field(run.lines[2], "PlayerData", "playerPowerSum"), 2 * before);
  EXPECT_DOUBLE_EQ(Field(run.lines[3], "PlayerData", "playerPowerSum"), 2 * before);
  EXPECT_EQ(Field(run.lines[3], "AdsBuffManager", "adsAbilityBuff"), 2);
  EXPECT_EQ(run.lines[4]["text"], "Claimed");
  EXPECT_EQ(run.lines[5]["active"], false);
  const Json& overlay = run.lines[run.lines.size() - 2];
  EXPECT_NE(overlay["active"], true) << run.output;  // no video: the overlay is absent or hidden
  const Json& last = run.lines.back();
  EXPECT_EQ(last["prefs"]["adsX2BuffRemainTime"]["value"], 0);
  // Never written: no video was shown or counted.
  EXPECT_EQ(last["prefs"]["nbRvWatched"]["type"], nullptr);
  EXPECT_EQ(last["prefs"]["adsSum"]["type"], nullptr);
}

// A new day is a new calendar date: the same day of the next month restores the free uses; a restart on
// the same date does not.
TEST(Boosters, FreeUsesComeBackOnANewDateNotOnTheSameDayOfTheMonth) {
  const Played run = Play(
      "wait 3\n"
      "tap BottomBtn8\n"
      "tap boosterBtn2\n"
      "focus off\n"  // the game notes the date it was played on
      "focus on\n"
      "restart\n"
      "wait 3\n"
      "prefs adsX2BuffFreeCount adsRandomGemFreeCount\n"
      "clock +2678400\n"  // 5 April
      "restart\n"
      "wait 3\n"
      "prefs adsX2BuffFreeCount adsRandomGemFreeCount adsX2BuffRemainTime\n",
      "2024-03-05T12:00:00Z");
  ASSERT_EQ(run.lines.size(), 2u) << run.output;
  EXPECT_EQ(run.lines[0]["prefs"]["adsX2BuffFreeCount"]["value"], 0);
  // The first start kept the default of one random gem, not the daily three.
  EXPECT_EQ(run.lines[0]["prefs"]["adsRandomGemFreeCount"]["type"], nullptr);
  EXPECT_EQ(run.lines[1]["prefs"]["adsX2BuffFreeCount"]["value"], 1);
  EXPECT_EQ(run.lines[1]["prefs"]["adsRandomGemFreeCount"]["value"], 3);
  EXPECT_EQ(run.lines[1]["prefs"]["adsX2BuffRemainTime"]["value"], 0);
}

// The boosters' own logic on the real scene, with the device clock in hand.
struct BoosterTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> game;

  // A start at `now` (UTC, which is the device's local time here) after a last visit on `lastPlayed`.
  void Start(engine::DateTime now, const char* lastPlayed) {
    game.reset();
    game = std::make_unique<testing::Scenario>(GameOptions{}, testing::Scenario::Touch::ByHand);
    game->device.SetUtcOffset(engine::TimeSpan());
    game->device.SetUtcNow(now);
    game->prefs().SetString("LastPlayedDate", lastPlayed);
    game->StartInGame();
    game->Frames(2);
  }
  AdsBuffManager& buffs() { return *AdsBuffManager::Instance; }
  double Reported(const char* mission) { return DailyMissionManager::instance->ReportedProgress(mission); }
};

// A free use pays the booster and is no watched ad. Once the day's free uses are gone the row is
// greyed out with its video icon hidden, and even a tap that reaches it shows no video and pays nothing:
// the random gem would otherwise pay 50 to 100 gems every five minutes without end.
TEST_F(BoosterTest, AFreeUsePaysTheBoosterAndOnceTheyAreGoneNoVideoIsOffered) {
  struct Case {
    AdPlacement placement;
    size_t row;
    IntPref* freeCount;
    IntPref* remaining;
  };
  for (const Case c :
       {Case{AdPlacement::RandomGem, 0, &DataCtrl::AdsRandomGemFreeCount, &DataCtrl::AdsRandomGemRemainTime},
        Case{AdPlacement::AbilityBuff, 2, &DataCtrl::AdsX2BuffFreeCount, &DataCtrl::AdsX2BuffRemainTime},
        Case{AdPlacement::GoldExpBuff, 3, &DataCtrl::AdsX2GoldExpFreeCount,
             &DataCtrl::AdsX2GoldExpRemainTime}}) {
    SCOPED_TRACE(AdPlacementName(c.placement));
    Start(engine::DateTime(2024, 3, 7, 12, 0, 0, engine::DateTimeKind::Utc), "03/06/2024 00:00:00");
    ScriptedRewardedVideo videos;  // a video could be shown: the panel must not offer one
    PanelOnOffManager::instance->PanelOnOff(8);
    buffs().OnBtnClick(c.placement);
    EXPECT_GT(c.remaining->Get(), 0);
    EXPECT_EQ(Reported("D_RV_Booster"), 1);
    EXPECT_EQ(Reported("D_Watch_Ads"), 0);
    EXPECT_FALSE(videos.playing().has_value());

    // The day's free uses gone and the boost over.
    *c.freeCount = 0;
    *c.remaining = 0;
    buffs().UpdateUI();
    const AdsBuffManager::Row& row = buffs().rows[c.row];
    EXPECT_FALSE(row.button->interactable);
    EXPECT_FALSE(row.videoIcon->activeSelf());
    EXPECT_EQ(row.buttonText->text, LocalizationManager::Text(buffs().claimedID));
    const int gems = DataCtrl::Gem;
    buffs().OnBtnClick(c.placement);
    EXPECT_FALSE(videos.playing().has_value());
    EXPECT_EQ(c.remaining->Get(), 0);
    EXPECT_EQ(DataCtrl::Gem, gems);
    EXPECT_EQ(Reported("D_RV_Booster"), 1);
    EXPECT_EQ(DataCtrl::AdsSum, 0);
    game.reset();
  }
}

// Past midnight while the game runs the new date's free uses come back at once, so a session that
// spans midnight (and moves the last-played date on) does not cost the next day its uses.
TEST_F(BoosterTest, MidnightWhileTheGameRunsBringsTheFreeUsesBackAndRunningBoostsCountOn) {
  Start(engine::DateTime(2024, 3, 7, 23, 59, 0, engine::DateTimeKind::Utc), "03/06/2024 00:00:00");
  EXPECT_EQ(DataCtrl::AdsRandomGemFreeCount, AdsBuffManager::kRandomGemDailyMax);
  buffs().OnBtnClick(AdPlacement::RandomGem);
  buffs().OnBtnClick(AdPlacement::AbilityBuff);
  EXPECT_EQ(DataCtrl::AdsRandomGemFreeCount, AdsBuffManager::kRandomGemDailyMax - 1);
  EXPECT_EQ(DataCtrl::AdsX2BuffFreeCount, 0);
  game->Seconds(30);
  EXPECT_EQ(DataCtrl::AdsX2BuffFreeCount, 0) << "still 7 March";
  game->Seconds(40);
  EXPECT_EQ(DataCtrl::AdsRandomGemFreeCount, AdsBuffManager::kRandomGemDailyMax);
  EXPECT_EQ(DataCtrl::AdsX2BuffFreeCount, 1);
  EXPECT_EQ(DataCtrl::AdsX2GoldExpFreeCount, 1);
  EXPECT_NEAR(DataCtrl::AdsX2BuffRemainTime, 300 - 70, 2);
  EXPECT_EQ(buffs().adsAbilityBuff, 2);
}

}  // namespace
}  // namespace game
