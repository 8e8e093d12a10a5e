// The trusted clock and the daily payouts through the driver, as a script sees them: the stored times,
// an offline start that comes back online, and a restart the day after.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/driver/driver.h"

namespace game {
namespace {

// Runs a script on a clock set to noon UTC, overriding any time or zone in `options`, and returns
// one JSON value per printed line. A line that is not JSON makes the parse throw.
std::vector<nlohmann::json> RunScript(DriverOptions options, const std::string& script) {
  options.now = "2024-03-07T12:00:00Z";
  options.tzOffsetMinutes = 0;
  std::string error;
  auto driver = Driver::Create(std::move(options), error);
  EXPECT_NE(driver, nullptr) << error;
  // EXPECT_NE does not end the function, so this return keeps the null driver from being used; the
  // callers' line counts then fail.
  if (!driver) return {};
  std::istringstream in(script);
  std::ostringstream out;
  driver->Run(in, out);
  std::vector<nlohmann::json> lines;
  std::istringstream printed(out.str());
  for (std::string line; std::getline(printed, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The value is compared as dumped JSON: a text keeps its quotes, a number has none.
std::string Pref(const nlohmann::json& line, const char* key) {
  return line["prefs"][key].value("value", nlohmann::json()).dump();
}

TEST(DriverClock, OfflineTheRewardWaitsAndBackOnlineAFocusRegainStartsTheClock) {
  DriverOptions options;
  options.offline = true;
  // Ten failed attempts 2 s apart give up after about 20 s, so 25 s reaches the message but not
  // the retry 60 s later. The focus regain then resets the counter and fetches at once.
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
  // Noon on 7 March plus the clock's 25 hours is 13:00 on 8 March. Eleven characters cover the
  // opening quote and the date, leaving out the ticking time.
  EXPECT_EQ(Pref(lines[3], "LastConnexion").substr(0, 11), "\"03/08/2024");
}

TEST(DriverClock, TheNextDaysRestartPaysThePremiumBonusOnce) {
  const auto lines = RunScript({},
                               "tap ScreenButton\nwait 3\nfocus off\nprefs gem\n"
                               "restart\ntap ScreenButton\nwait 3\nprefs gem\n"
                               "clock +86400\nrestart\ntap ScreenButton\nwait 3\nprefs gem\n"
                               "restart\ntap ScreenButton\nwait 3\nprefs gem\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Pref(lines[0], "gem"), "400");  // a first start is a new day
  EXPECT_EQ(Pref(lines[1], "gem"), "400");
  // The day's jump moves the trusted date from 8 to 9 March, which pays once; the last restart
  // stays on 9 March.
  EXPECT_EQ(Pref(lines[2], "gem"), "800");
  EXPECT_EQ(Pref(lines[3], "gem"), "800");
}

}  // namespace
}  // namespace game
