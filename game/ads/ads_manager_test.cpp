// The video entry point over the real mediation and ad overlay, through the driver: the remote units'
// order, ads removed remotely, and a gacha draw whose video is closed early.

#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "game/driver/driver.h"
#include "game/testing/driver_script.h"

namespace game {
namespace {

using Json = nlohmann::json;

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

const Json* Behaviour(const Json& dump, const std::string& kind) {
  for (const Json& behaviour : dump["dump"])
    if (behaviour["kind"] == kind) return &behaviour;
  return nullptr;
}

bool Interactable(const Json& tree) {
  return tree["tree"].value("interactable", false);
}

TEST(AdsManager, RemoteUnitsLoadByPriorityAndAnUnparsablePriorityIsSkipped) {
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
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["active"], true);
  EXPECT_TRUE(Interactable(lines[1])) << lines[1].dump();
  EXPECT_EQ(lines[2]["prefs"]["adsSum"]["type"], nullptr);
  EXPECT_EQ(lines[2]["prefs"]["nbRvWatched"]["type"], nullptr);
}

}  // namespace
}  // namespace game
