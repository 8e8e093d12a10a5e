// The boosters as a player meets them, through the driver and the real ad overlay: a free use, a video
// once the free use is gone, a restart on the same day, and a video closed early.

#include "game/ads/ads_buff_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "game/driver/driver.h"
#include "game/testing/driver_script.h"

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

TEST(Boosters, TheDoubleAbilityBuffThroughAVideoDoublesPowerAndOutlivesARestart) {
  const Played run = Play(
      "tap autoTouchBtn\n"  // by hand: no kill raises the level meanwhile
      "wait 3\n"
      "dump\n"  // 0: power before
      "tap BottomBtn8\n"
      "tap boosterBtn2\n"                               // the day's free use
      "prefs adsX2BuffFreeCount adsX2BuffRemainTime\n"  // 1
      "dump\n"                                          // 2: doubled
      "wait 301\n"
      "text boosterBtn2/btnText\n"  // 3: the free use is gone, a video is offered
      "tap boosterBtn2\n"
      "active adOverlay\n"  // 4
      "wait 16\n"
      "tap adCloseBtn\n"
      "prefs adsX2BuffRemainTime nbRvWatched adsSum\n"  // 5
      "dump\n"                                          // 6: doubled again
      "restart\n"
      "tap autoTouchBtn\n"
      "wait 3\n"
      "dump\n");  // 7: doubled at once after the restart
  ASSERT_EQ(run.lines.size(), 8u) << run.output;
  const double before = Field(run.lines[0], "PlayerData", "playerPowerSum");
  EXPECT_EQ(run.lines[1]["prefs"]["adsX2BuffFreeCount"]["value"], 0);
  EXPECT_EQ(run.lines[1]["prefs"]["adsX2BuffRemainTime"]["value"], 300);
  EXPECT_DOUBLE_EQ(Field(run.lines[2], "PlayerData", "playerPowerSum"), 2 * before);
  EXPECT_EQ(run.lines[3]["text"], "Watch Ad");
  EXPECT_EQ(run.lines[4]["active"], true);
  EXPECT_EQ(run.lines[5]["prefs"]["adsX2BuffRemainTime"]["value"], 300);
  EXPECT_EQ(run.lines[5]["prefs"]["nbRvWatched"]["value"], 1);
  EXPECT_EQ(run.lines[5]["prefs"]["adsSum"]["value"], 1);
  EXPECT_DOUBLE_EQ(Field(run.lines[6], "PlayerData", "playerPowerSum"), 2 * before);
  EXPECT_DOUBLE_EQ(Field(run.lines[7], "PlayerData", "playerPowerSum"), 2 * before);
  EXPECT_EQ(Field(run.lines[7], "AdsBuffManager", "adsAbilityBuff"), 2);
}

TEST(Boosters, AVideoClosedEarlyGrantsNothingAndTheRowIsOfferedAgain) {
  const Played run = Play(
      "wait 3\n"
      "tap BottomBtn8\n"
      "tap boosterBtn3\n"  // the free double gold and EXP
      "wait 301\n"
      "tap boosterBtn3\n"
      "wait 3\n"
      "tap adCloseBtn\n"
      "wait 2\n"
      "prefs adsX2GoldExpRemainTime nbRvWatched adsSum\n"
      "text boosterBtn3/btnText\n"
      "log\n");
  ASSERT_GE(run.lines.size(), 3u) << run.output;
  EXPECT_EQ(run.lines[0]["prefs"]["adsX2GoldExpRemainTime"]["value"], 0);
  // Never written: no video was counted.
  EXPECT_EQ(run.lines[0]["prefs"]["nbRvWatched"]["type"], nullptr);
  EXPECT_EQ(run.lines[0]["prefs"]["adsSum"]["type"], nullptr);
  EXPECT_EQ(run.lines[1]["text"], "Watch Ad");  // loaded again and offered
  EXPECT_NE(run.lines[2].dump().find("Rewarded video failed at: GoldExpBuff"), std::string::npos);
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

}  // namespace
}  // namespace game
