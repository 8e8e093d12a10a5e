// Every daily payout (the daily reward, the premium bonus, the boosters' free uses, the daily missions)
// played as the players who found them paying twice or losing a day: quick restarts, a device clock
// moved back and forth, midnight on the title, in play and in the background, a month's and a year's
// end, another time zone and an offline first start. The publisher is honest throughout: its time is
// real time, which `clock` does not move and `away` does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/dev_server.h"
#include "devserver/publisher_api.h"
#include "driver/driver.h"
#include "driver/testing/driver_script.h"

namespace game {
namespace {

using Json = nlohmann::json;

// A driver kept between script pieces, so a test can read a value and write the next piece from it.
class Play {
 public:
  explicit Play(DriverOptions options) {
    std::string error;
    driver_ = Driver::Create(std::move(options), error);
    EXPECT_NE(driver_, nullptr) << error;
  }
  // Runs `script`; answers what it printed, one JSON object per line. A failed command fails the test
  // unless `mayFail`.
  std::vector<Json> Run(const std::string& script, bool mayFail = false) {
    std::vector<Json> lines;
    if (!driver_) return lines;
    std::istringstream in(script);
    std::ostringstream out;
    const int code = driver_->Run(in, out);
    if (!mayFail) {
      EXPECT_EQ(code, 0) << out.str();
    }
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) lines.push_back(Json::parse(line));
    return lines;
  }
  // One saved value, as `prefs KEY` prints it (null when absent).
  Json Pref(const std::string& key) {
    const std::vector<Json> lines = Run("prefs " + key + "\n");
    if (lines.empty()) return nullptr;
    return lines.back()["prefs"][key].value("value", Json());
  }

 private:
  std::unique_ptr<Driver> driver_;
};

DriverOptions At(const std::string& now, int tzOffsetMinutes = 0) {
  DriverOptions options;
  options.now = now;
  options.tzOffsetMinutes = tzOffsetMinutes;
  options.culture = "en-US";
  return options;
}

DriverOptions PastTheTutorial(DriverOptions options) {
  options.remoteOverrides.emplace_back("InputTutorial", "0");
  return options;
}

// From the title into the game, a few seconds in: the clock has answered and the bonus's wait is over.
constexpr const char* kPlay = "tap ScreenButton\nuntil dailyRewardBtn 5\nwait 3\n";
constexpr const char* kRestart = "restart\ntap ScreenButton\nuntil dailyRewardBtn 5\nwait 3\n";
constexpr const char* kClaim = "tap dailyRewardBtn\ntap claimBtn\nwait 0.5\n";

// Row: a fresh save, quit after three seconds, start again and claim twice; another quick restart. The
// first-launch check used to reopen the claim at every start while the tutorial had not moved on.
TEST(DailyPayouts, QuickRestartsOfAFreshSaveClaimTheDailyRewardOnce) {
  struct Case {
    const char* name;
    bool tutorial;
    double latency;
  };
  for (const Case& c : {Case{"tutorial on", true, 0}, Case{"tutorial off, 1 s latency", false, 1}}) {
    SCOPED_TRACE(c.name);
    DriverOptions options = At("2024-03-07T12:00:00Z");
    if (!c.tutorial) options = PastTheTutorial(options);
    options.publisher.latencySeconds = c.latency;
    Play play(options);
    play.Run("tap ScreenButton\nwait 3\n");
    play.Run(std::string("restart\ntap ScreenButton\nuntil dailyRewardBtn 5\nwait 2\n") + kClaim + kClaim);
    EXPECT_EQ(play.Pref("attendanceDay"), 1);
    play.Run(std::string(kRestart) + kClaim + kRestart + kClaim);
    // The premium bonus's 400 and the first day's 100, once each.
    EXPECT_EQ(play.Pref("gem"), 500);
    EXPECT_EQ(play.Pref("attendanceDay"), 1);
    EXPECT_EQ(play.Pref("rewardReceived"), 1);
    EXPECT_EQ(play.Pref("dailyRewardDay"), "03/08/2024 00:00:00");
    EXPECT_EQ(play.Pref("dayCheck"), 8);
    EXPECT_EQ(play.Pref("monthCheck"), 3);
    // The next real day opens it once more.
    play.Run(std::string("away 86400\n") + kRestart + kClaim + kClaim);
    EXPECT_EQ(play.Pref("gem"), 500 + 400 + 200);
    EXPECT_EQ(play.Pref("attendanceDay"), 2);
  }
}

// Row: the device clock a day back, start, focus off and on, forward a day, start; repeated. With the
// time server at one fixed date (a dev server over loopback) and with the driver's own publisher.
TEST(DailyPayouts, MovingTheDeviceClockBackAndForthPaysThePremiumBonusOnce) {
  const std::string toggle =
      std::string("clock -86400\n") + kRestart + "focus off\nfocus on\nclock +86400\n" + kRestart;
  {
    SCOPED_TRACE("in-process publisher");
    Play play(PastTheTutorial(At("2024-03-07T12:00:00Z")));
    play.Run(std::string(kPlay) + toggle + toggle + toggle);
    EXPECT_EQ(play.Pref("gem"), 400);
  }
  {
    SCOPED_TRACE("dev server at a fixed date");
    devserver::PublisherApi api(
        {}, [] { return engine::DateTime(2024, 3, 7, 12, 0, 0, engine::DateTimeKind::Utc); });
    std::string error;
    auto server = devserver::DevServer::Start(api, "127.0.0.1", 0, error);
    ASSERT_TRUE(server) << error;
    DriverOptions options = PastTheTutorial(At("2024-03-07T12:00:00Z"));
    options.api = server->BaseUrl();
    Play play(options);
    play.Run(std::string(kPlay) + toggle + toggle);
    EXPECT_EQ(play.Pref("gem"), 400);
  }
}

// Row: the device clock set back a day while playing, then forward: the boosters' free uses used today
// stay used. The next real day brings them back, while the game runs.
TEST(DailyPayouts, TheBoostersFreeUsesDoNotComeBackWithTheDeviceClock) {
  Play play(PastTheTutorial(At("2024-03-07T12:00:00Z")));
  // A new player's first day offers the day's uses: three random gems, one of each buff.
  play.Run(std::string(kPlay) + "tap BottomBtn8\ntap boosterBtn0\ntap boosterBtn2\n");
  EXPECT_EQ(play.Pref("adsRandomGemFreeCount"), 2);
  EXPECT_EQ(play.Pref("adsX2BuffFreeCount"), 0);
  play.Run("clock -86400\nwait 3\nclock +86400\nwait 3\nclock -86400\n" + std::string(kRestart) +
           "clock +86400\n" + kRestart);
  EXPECT_EQ(play.Pref("adsRandomGemFreeCount"), 2);
  EXPECT_EQ(play.Pref("adsX2BuffFreeCount"), 0);
  play.Run("away 86400\nwait 3\n");
  EXPECT_EQ(play.Pref("adsRandomGemFreeCount"), 3);
  EXPECT_EQ(play.Pref("adsX2BuffFreeCount"), 1);
}

// Row: the trusted midnight passes while the title screen is up. (The trusted time runs 25 hours ahead
// of the server's, so its midnight is at 23:00 UTC.)
TEST(DailyPayouts, MidnightOnTheTitleOpensTheNextClaim) {
  Play play(PastTheTutorial(At("2024-03-07T22:59:00Z")));
  play.Run(std::string(kPlay) + kClaim);
  EXPECT_EQ(play.Pref("attendanceDay"), 1);
  play.Run("restart\nwait 70\ntap ScreenButton\nuntil dailyRewardBtn 5\nwait 3\n" + std::string(kClaim));
  EXPECT_EQ(play.Pref("attendanceDay"), 2);
  EXPECT_EQ(play.Pref("gem"), 400 + 100 + 400 + 200);
  play.Run(std::string(kRestart) + kClaim);
  EXPECT_EQ(play.Pref("gem"), 400 + 100 + 400 + 200);
}

// Row: a session across midnight with focus changes after it. Midnight in play pays the new day's
// bonus, opens the claim, restores the boosters and draws a fresh mission set at once; the device's own
// midnight an hour later and the focus changes after it pay nothing more, and the next day pays again.
TEST(DailyPayouts, MidnightInPlayPaysTheNewDayOnceAndFocusChangesAfterItNothing) {
  Play play(PastTheTutorial(At("2024-03-07T22:59:00Z")));
  play.Run(std::string(kPlay) + kClaim + "tap BottomBtn8\ntap boosterBtn2\nkey back\n");
  const Json missionsBefore = play.Pref("dailyMissionData");
  EXPECT_EQ(play.Pref("gem"), 500);
  EXPECT_EQ(play.Pref("adsX2BuffFreeCount"), 0);
  play.Run("wait 60\n");
  EXPECT_EQ(play.Pref("gem"), 900);
  EXPECT_EQ(play.Pref("rewardReceived"), 0);
  EXPECT_EQ(play.Pref("adsX2BuffFreeCount"), 1);
  EXPECT_EQ(play.Pref("dailyMissionDay"), "03/09/2024 00:00:00");
  EXPECT_NE(play.Pref("dailyMissionData"), missionsBefore);
  // The device's midnight (00:00 UTC) while away an hour, then focus changes and restarts.
  play.Run("away 4000\nwait 2\nfocus off\nfocus on\nwait 3\nfocus off\nfocus on\n" + std::string(kRestart));
  EXPECT_EQ(play.Pref("gem"), 900);
  EXPECT_EQ(play.Pref("LastPlayedDate"), "03/08/2024 00:00:00");
  play.Run(std::string(kClaim) + "away 86400\n" + kRestart);
  EXPECT_EQ(play.Pref("gem"), 900 + 200 + 400);
}

// The window in the background across the trusted midnight: the game pays the new day when it hears
// the clock again at the focus regain.
TEST(DailyPayouts, MidnightWhileTheWindowIsUnfocusedPaysAtTheRegain) {
  Play play(PastTheTutorial(At("2024-03-07T22:59:00Z")));
  play.Run(std::string(kPlay));
  EXPECT_EQ(play.Pref("gem"), 400);
  play.Run("focus off\nwait 40\naway 600\nwait 2\nfocus on\nwait 2\n");
  EXPECT_EQ(play.Pref("gem"), 800);
  play.Run("focus off\nfocus on\nwait 2\n");
  EXPECT_EQ(play.Pref("gem"), 800);
}

// Row: toggling the device date neither draws a fresh mission set nor reopens a claimed chest.
TEST(DailyPayouts, TogglingTheDeviceDateKeepsTheMissionSetAndItsClaimedChests) {
  Play play(PastTheTutorial(At("2024-03-07T12:00:00Z")));
  play.Run(kPlay);
  // The day's set with 20 points collected: the first chest is claimable.
  Json record = Json::parse(play.Pref("dailyMissionData").get<std::string>());
  record["currentXP"] = 20;
  play.Run("restart\npref-set dailyMissionData text " + record.dump() + "\ntap ScreenButton\nwait 3\n" +
           "tap achieveMenuBtn\ntap dailyMissionsTabBtn\ntap rewardChests0\n");
  EXPECT_EQ(play.Pref("gem"), 400 + 10);
  const Json claimed = play.Pref("dailyMissionData");
  EXPECT_TRUE(Json::parse(claimed.get<std::string>())["milestoneClaimed"][0].get<bool>());
  for (const char* toggle : {"clock +86400\n", "clock -172800\n", "clock +86400\n"}) {
    SCOPED_TRACE(toggle);
    play.Run(std::string(toggle) + "wait 2\n" + kRestart + "tap achieveMenuBtn\ntap dailyMissionsTabBtn\n");
    play.Run("tap rewardChests0\n", /*mayFail=*/true);  // not interactable: already claimed
    EXPECT_EQ(play.Pref("dailyMissionData"), claimed);
    EXPECT_EQ(play.Pref("gem"), 400 + 10);
    EXPECT_EQ(play.Pref("dailyMissionDay"), "03/08/2024 00:00:00");
  }
  // A real day later: a fresh set with an empty bar.
  play.Run(std::string("away 86400\n") + kRestart);
  EXPECT_EQ(Json::parse(play.Pref("dailyMissionData").get<std::string>())["currentXP"], 0);
  EXPECT_EQ(play.Pref("dailyMissionDay"), "03/09/2024 00:00:00");
}

// A month's and a year's end in play: each payout turns once, to the right day.
TEST(DailyPayouts, TheDayTurnsOnceAtTheEndOfAMonthAndOfAYear) {
  const struct {
    const char* now;  // a minute before the trusted midnight
    const char* before;
    const char* after;
  } cases[] = {
      {"2024-02-28T22:59:00Z", "02/29/2024 00:00:00", "03/01/2024 00:00:00"},
      {"2024-04-29T22:59:00Z", "04/30/2024 00:00:00", "05/01/2024 00:00:00"},
      {"2024-12-30T22:59:00Z", "12/31/2024 00:00:00", "01/01/2025 00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    Play play(PastTheTutorial(At(c.now)));
    play.Run(std::string(kPlay) + kClaim);
    EXPECT_EQ(play.Pref("premiumBonusDay"), c.before);
    EXPECT_EQ(play.Pref("dailyRewardDay"), c.before);
    play.Run(std::string("wait 60\n") + kClaim + "wait 30\n");
    for (const char* key : {"premiumBonusDay", "dailyRewardDay", "boosterFreeUsesDay", "dailyMissionDay"}) {
      EXPECT_EQ(play.Pref(key), c.after) << key;
    }
    EXPECT_EQ(play.Pref("gem"), 400 + 100 + 400 + 200);
  }
}

// Another time zone between two starts on one save: a day already paid is not paid again when the
// local date goes back, and the travel east does not skip the day in between.
TEST(DailyPayouts, ATimeZoneChangeBetweenTwoStartsPaysNoDayTwice) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("arenhold-zone-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  auto start = [&folder](const char* now, int offset) {
    DriverOptions options = PastTheTutorial(At(now, offset));
    options.dataDir = folder;
    return std::make_unique<Play>(options);
  };
  const struct {
    const char* now;
    int offsetHours;
    int gems;
    const char* paidDay;
  } starts[] = {
      // Seoul, 05:00 local on 8 March: the trusted day is 9 March, paid.
      {"2024-03-07T20:00:00Z", 9, 500, "03/09/2024 00:00:00"},
      // Two hours later in New York, 17:00 local on 7 March: the trusted day goes back to 8 March.
      {"2024-03-07T22:00:00Z", -5, 500, "03/09/2024 00:00:00"},
      // A day later in New York: 9 March again, paid in Seoul already.
      {"2024-03-08T22:00:00Z", -5, 500, "03/09/2024 00:00:00"},
      // And the next: 10 March, a new day.
      {"2024-03-09T22:00:00Z", -5, 500 + 400 + 200, "03/10/2024 00:00:00"},
  };
  for (const auto& s : starts) {
    SCOPED_TRACE(s.now);
    auto play = start(s.now, s.offsetHours * 60);
    play->Run(std::string(kPlay) + kClaim);
    EXPECT_EQ(play->Pref("gem"), s.gems);
    EXPECT_EQ(play->Pref("dailyRewardDay"), s.paidDay);
    EXPECT_EQ(play->Pref("premiumBonusDay"), s.paidDay);
  }
  std::filesystem::remove_all(folder);
}

// An offline first start pays nothing from the device clock; the trusted time's arrival pays the day
// at once, and the mission set drawn meanwhile, with its progress, becomes that day's.
TEST(DailyPayouts, AnOfflineFirstStartWaitsForTheTrustedDayAndThenPaysIt) {
  DriverOptions options = PastTheTutorial(At("2024-03-07T12:00:00Z"));
  options.offline = true;
  Play play(options);
  play.Run(std::string(kPlay) + "wait 25\n" + kClaim + "clock +86400\nwait 3\n", /*mayFail=*/true);
  EXPECT_EQ(play.Pref("gem").is_null() ? 0 : play.Pref("gem").get<int>(), 0);
  EXPECT_EQ(play.Pref("premiumBonusDay"), nullptr);
  EXPECT_EQ(play.Pref("dailyMissionDay"), nullptr);
  const Json offlineSet = play.Pref("dailyMissionData");
  EXPECT_NE(offlineSet, nullptr) << "a set to play meanwhile";
  play.Run("clock -86400\nnetwork on\nfocus off\nfocus on\nwait 2\n");
  EXPECT_EQ(play.Pref("gem"), 400);
  EXPECT_EQ(play.Pref("premiumBonusDay"), "03/08/2024 00:00:00");
  EXPECT_EQ(play.Pref("dailyMissionDay"), "03/08/2024 00:00:00");
  auto ids = [](const Json& record) {
    std::vector<std::string> found;
    const Json set = Json::parse(record.get<std::string>());  // kept alive for the loop over its member
    for (const Json& m : set["activeMissions"]) found.push_back(m["missionId"]);
    return found;
  };
  EXPECT_EQ(ids(play.Pref("dailyMissionData")), ids(offlineSet));
  play.Run(kClaim);
  EXPECT_EQ(play.Pref("gem"), 500);
}

}  // namespace
}  // namespace game
