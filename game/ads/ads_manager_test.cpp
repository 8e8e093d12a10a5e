// The video entry point over the real mediation and ad overlay, through the driver: the remote units'
// order, ads removed remotely, a gacha draw whose video is closed early, and the challenge's video.

#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "driver/driver.h"
#include "driver/testing/driver_script.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "game/combat/challenge_manager.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Runs the script in game at a fixed time and culture and returns the driver's answers as JSON.
// Commands that only act, such as wait or a tap that goes through, add no line, so an index into
// the result counts answers and not script lines.
std::vector<Json> Play(std::vector<std::pair<std::string, std::string>> remote, const std::string& script) {
  DriverOptions options;
  options.startInGame = true;
  options.now = "2024-03-07T12:00:00Z";
  options.tzOffsetMinutes = 0;
  options.culture = "en-US";
  options.remoteOverrides = std::move(remote);
  options.remoteOverrides.emplace_back("InputTutorial", "0");  // the menus of a player past the tutorial
  return testing::RunDriverScript(std::move(options), script).lines;
}

// Returns the first behaviour of that kind, or null. The pointer points into the dump, so the
// lines must outlive it.
const Json* Behaviour(const Json& dump, const std::string& kind) {
  for (const Json& behaviour : dump["dump"])
    if (behaviour["kind"] == kind) return &behaviour;
  return nullptr;
}

// A missing field reads as false, so a test expecting true also fails when the button reports no
// such state.
bool Interactable(const Json& tree) {
  return tree["tree"].value("interactable", false);
}

TEST(AdsManager, RemoteUnitsLoadByPriorityAndAnUnparsablePriorityIsSkipped) {
  // Unit b is listed first but has priority 2, and a has priority 1, so a must come out ahead. The
  // priority of z does not fit a 32-bit int, and the INT entry must not appear among the rewarded
  // units.
  const auto lines = Play({{"max_ad_unit_0", "RV:2:ANDROID:b"},
                           {"max_ad_unit_1", "RV:1:ANDROID:a"},
                           {"max_ad_unit_2", "RV:99999999999:ANDROID:z"},
                           {"max_ad_unit_3", "INT:0:ANDROID:i"}},
                          "wait 3\ndump\n");
  ASSERT_EQ(lines.size(), 1u);
  const Json* mediation = Behaviour(lines[0], "HXMediationManager");
  ASSERT_NE(mediation, nullptr);
  EXPECT_EQ(mediation->at("fields")["rewardedUnits"], (Json{"a", "b"}));
  EXPECT_EQ(mediation->at("fields")["rewardedReady"], true);
}

TEST(AdsManager, AdsRemovedRemotelyOfferNoVideoAndAShowAnswersAtOnce) {
  const auto lines = Play({{"HXNoAds", "1"}},
                          "wait 3\n"
                          "log\n"
                          "tap BottomBtn4\n"
                          "tap weaponGachaBtnRv\n"  // refused: no video on offer
                          "dump\n");
  // The log and the dump give two lines and the refused tap adds at least one more, so the dump is
  // read from the back.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(lines[0].dump().find("All ads removed for this session !"), std::string::npos);
  const Json* gacha = Behaviour(lines.back(), "GachaManager");
  ASSERT_NE(gacha, nullptr);
  EXPECT_EQ(gacha->at("fields")["videoPlaying"], false);
  EXPECT_EQ(Behaviour(lines.back(), "HXMediationManager")->at("fields")["adsRemoved"], true);
}

TEST(AdsManager, AGachaVideoClosedEarlyGivesTheButtonsBackAndPaysNothing) {
  const auto lines = Play({},
                          "wait 3\n"
                          "tap BottomBtn4\n"
                          "tap weaponGachaBtnRv\n"
                          "active adOverlay\n"
                          "wait 2\n"
                          "tap adCloseBtn\n"
                          "wait 3\n"  // the next video loads and the button sees it
                          "tree weaponGachaBtnRv\n"
                          "prefs adsSum nbRvWatched adsGachaWeaponRemainTime\n");
  // In order: the overlay while the video plays, the button after the close, then the prefs.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["active"], true);
  EXPECT_TRUE(Interactable(lines[1])) << lines[1].dump();
  // A null type means the pref was never written, which is stricter than a value of zero.
  EXPECT_EQ(lines[2]["prefs"]["adsSum"]["type"], nullptr);
  EXPECT_EQ(lines[2]["prefs"]["nbRvWatched"]["type"], nullptr);
}

// The victory pop-up's video offer over the real ad network (the pop-up never shows it; the test does):
// closed early it pays nothing and says so, watched to the end it pays the reward twice over.
TEST(AdsManager, TheChallengeVideoPaysDoubleWhenWatchedAndNothingWhenClosedEarly) {
  // Drives the driver directly instead of through Play, because the test writes and reads live
  // game state between commands.
  DriverOptions options;
  options.startInGame = true;
  options.now = "2024-03-07T12:00:00Z";
  options.tzOffsetMinutes = 0;
  options.culture = "en-US";
  options.remoteOverrides = {{"InputTutorial", "0"}};
  std::string error;
  auto driver = Driver::Create(std::move(options), error);
  ASSERT_NE(driver, nullptr) << error;
  std::ostringstream out;
  auto run = [&](const std::string& line) {
    // Empties the stream first, so the returned text belongs to this command alone.
    out.str({});
    EXPECT_TRUE(driver->Execute(line, out)) << line << ": " << out.str();
    return out.str();
  };
  auto active = [&](const std::string& name) { return Json::parse(run("active " + name))["active"] == true; };

  run("tap autoTouchBtn");
  run("wait 3");  // the first video loads
  DataCtrl::PlayerPower = 1e12;
  PlayerData::Instance->UpdateAllPlayerDatas();
  run("tap ChallengeBtn");
  run("tap FightBtn");
  run("wait 3");
  ChallengeManager& ladder = *ChallengeManager::instance;
  // At most 20 attacks, so a fight that never ends fails the asserts below instead of looping
  // forever.
  for (int i = 0; i < 20 && !ladder.isResultOn; ++i) {
    run("tap attackBtn");
    run("wait 0.2");
  }
  run("wait 1.1");
  ASSERT_TRUE(ladder.isSuccess);
  ASSERT_TRUE(active("victoryPanel"));
  driver->app().engine().Find("multiplyBtn")->SetActive(true);
  // Both videos are measured against this one balance, so the early close must leave it exactly
  // unchanged.
  const double goldBefore = DataCtrl::Gold;
  const double reward = ladder.challengeGoldReward * PlayerData::Instance->goldBuffSum;
  run("log");

  run("tap multiplyBtn");
  EXPECT_TRUE(active("adOverlay"));
  run("wait 2");
  run("tap adCloseBtn");
  EXPECT_NE(run("log").find("Rewarded video failed at: ChallengeResult"), std::string::npos);
  EXPECT_EQ(DataCtrl::Gold, goldBefore);
  EXPECT_TRUE(active("victoryPanel"));

  // Without a loaded video the show would fail at once and no overlay would open.
  run("wait 3");  // the next video loads
  run("tap multiplyBtn");
  // The same close button ends both videos; the longer wait is what makes this one count as
  // watched.
  run("wait 16");
  run("tap adCloseBtn");
  EXPECT_FALSE(active("adOverlay"));
  EXPECT_FALSE(GameManager::InChallenge());
  // The tolerance scales with the reward: for a reward of 500 the gold must rise by 1000, give or
  // take 0.0005.
  EXPECT_NEAR(DataCtrl::Gold - goldBefore, 2 * reward, 1e-6 * reward);
  EXPECT_EQ(DataCtrl::AdsSum, 1);
  // Two videos were shown, but the count rises only in the success branch of the answer.
  EXPECT_EQ(DataCtrl::NbRvWatched, 1);
}

}  // namespace
}  // namespace game
