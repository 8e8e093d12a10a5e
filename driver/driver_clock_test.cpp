// The trusted clock and the daily payouts through the driver, as a script sees them: the stored times,
// an offline start that comes back online, and a restart the day after.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/testing/driver_script.h"

namespace game {
namespace {

std::vector<nlohmann::json> RunScript(DriverOptions options, const std::string& script) {
  options.now = "2024-03-07T12:00:00Z";
  options.tzOffsetMinutes = 0;
  options.remoteOverrides.emplace_back("InputTutorial", "0");  // the menus of a player past the tutorial
  return testing::RunDriverScript(std::move(options), script).lines;
}

std::string Pref(const nlohmann::json& line, const char* key) {
  return line["prefs"][key].value("value", nlohmann::json()).dump();
}

TEST(DriverClock, OfflineTheRewardWaitsAndBackOnlineAFocusRegainStartsTheClock) {
  DriverOptions options;
  options.offline = true;
  const auto lines = RunScript(options,
                               "tap ScreenButton\nwait 25\ntap dailyRewardBtn\nactive DailyRewardPanel\nlog\n"
                               "network on\nfocus off\nfocus on\nwait 1\ntap dailyRewardBtn\n"
                               "active DailyRewardPanel\nprefs LastConnexion\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_FALSE(lines[0]["active"].get<bool>());
  const std::string log = lines[1].dump();
  EXPECT_NE(log.find("check internet connection : ConnectionError"), std::string::npos);
  EXPECT_NE(log.find("==Couldn't connect to server after 10 tries, stopping server calls"),
            std::string::npos);
  EXPECT_NE(log.find("==Timer not initialized"), std::string::npos);
  EXPECT_TRUE(lines[2]["active"].get<bool>());
  EXPECT_EQ(Pref(lines[3], "LastConnexion").substr(0, 11), "\"03/08/2024");
}

TEST(DriverClock, ClaimsByTheButtonsNameAcrossTheTrustedMidnight) {
  // The challenge's victory pop-up has a "claimBtn" too; the tap reaches the one shown.
  const auto lines =
      RunScript({},
                "tap ScreenButton\nwait 3\ntap dailyRewardBtn\ntap claimBtn\nprefs gem attendanceDay\n"
                "tap dailyRewardBtn\ntap claimBtn\ntext MessageText\ntap dailyRewardCloseBtn\n"
                "away 86400\nwait 2\ntap dailyRewardBtn\ntap claimBtn\nprefs gem attendanceDay\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Pref(lines[0], "gem"), "500");  // the premium bonus's 400 and the first day's 100
  EXPECT_EQ(Pref(lines[0], "attendanceDay"), "1");
  EXPECT_EQ(lines[1]["text"], "Already claimed. Try again after midnight.");
  EXPECT_EQ(Pref(lines[2], "gem"), "1100");  // the next day's premium bonus too, as the day turned
  EXPECT_EQ(Pref(lines[2], "attendanceDay"), "2");
}

TEST(DriverClock, TheNextDaysRestartPaysThePremiumBonusOnce) {
  const auto lines = RunScript({},
                               "tap ScreenButton\nwait 3\nfocus off\nprefs gem\n"
                               "restart\ntap ScreenButton\nwait 3\nprefs gem\n"
                               "away 86400\nrestart\ntap ScreenButton\nwait 3\nprefs gem\n"
                               "restart\ntap ScreenButton\nwait 3\nprefs gem\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Pref(lines[0], "gem"), "400");  // a first start is a new day
  EXPECT_EQ(Pref(lines[1], "gem"), "400");
  EXPECT_EQ(Pref(lines[2], "gem"), "800");
  EXPECT_EQ(Pref(lines[3], "gem"), "800");
}

}  // namespace
}  // namespace game
