// The day authority on the real title and game scenes with a publisher on real time: which day it
// tells, to whom and how often; what the device clock and a missing network do to it; and the paid days
// an older save is given.
#include "game/core/day_authority.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/store/pref_store.h"
#include "game/core/data_ctrl.h"
#include "game/testing/real_time_publisher.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

struct DayAuthorityTest : ::testing::Test {
  testing::RealTimePublisher world;
  std::unique_ptr<testing::Scenario> game;
  std::vector<DateTime> told;
  engine::Subscription listening;

  // The title scene at `utc` (the device's offset 0); `before` runs on the fresh store.
  void StartAt(DateTime utc, const std::function<void(engine::PrefStore&)>& before = {}) {
    GameOptions options;
    world.Serve(options);
    game = std::make_unique<testing::Scenario>(options);
    world.Follow(game->device);
    game->device.SetUtcOffset(TimeSpan());
    game->device.SetUtcNow(utc);
    if (before) before(game->prefs());
    game->StartInTitle();
    game->Frames(3);
  }
  DayAuthority& days() { return *DayAuthority::Instance; }
  void Listen() {
    listening = days().OnDayTurned([this](DateTime day) { told.push_back(day); });
  }
  static DateTime Day(int year, int month, int day) { return DateTime(year, month, day, 0, 0, 0); }
};

TEST_F(DayAuthorityTest, EachTrustedDayIsToldOnceAndALateListenerHearsTheCurrentOneAtOnce) {
  // The trusted time runs 25 hours ahead of the server's: 22:59:30 is 23:59:30 of the next day.
  StartAt(DateTime(2024, 3, 7, 22, 59, 30, DateTimeKind::Utc));
  ASSERT_TRUE(days().HasDay());
  EXPECT_EQ(days().Today(), Day(2024, 3, 8));
  // The fetch's time plus the real time since (the answer came a frame after the question).
  EXPECT_NEAR((days().TrustedNow() - (world.Now() + TimeSpan::FromHours(25))).TotalSeconds(), 0, 0.05);
  Listen();
  EXPECT_EQ(told, std::vector<DateTime>{Day(2024, 3, 8)});
  game->Seconds(29);
  EXPECT_EQ(told.size(), 1u);
  game->Seconds(2);
  EXPECT_EQ(told, (std::vector<DateTime>{Day(2024, 3, 8), Day(2024, 3, 9)}));

  // The device clock, forward two days and back three: the clock asks the server again, which still
  // answers the same real time. No day is told.
  world.MoveDeviceClock(TimeSpan::FromDays(2));
  game->Seconds(3);
  world.MoveDeviceClock(TimeSpan::FromDays(-3));
  game->Seconds(3);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(days().Today(), Day(2024, 3, 9));

  std::vector<DateTime> late;
  engine::Subscription lateListener = days().OnDayTurned([&late](DateTime day) { late.push_back(day); });
  EXPECT_EQ(late, std::vector<DateTime>{Day(2024, 3, 9)});

  // A day away: the next tick finds the gap, asks again and the day turns once for each listener.
  world.Away(TimeSpan::FromDays(1));
  game->Seconds(2);
  EXPECT_EQ(told.back(), Day(2024, 3, 10));
  EXPECT_EQ(told.size(), 3u);
  EXPECT_EQ(late.size(), 2u);
}

TEST_F(DayAuthorityTest, TheDayTurnsAtTheEndOfAMonthALeapDayAndAYear) {
  const struct {
    DateTime utc;  // ten seconds before the trusted midnight
    DateTime before, after;
  } cases[] = {
      {DateTime(2024, 1, 30, 22, 59, 50, DateTimeKind::Utc), Day(2024, 1, 31), Day(2024, 2, 1)},
      {DateTime(2024, 2, 27, 22, 59, 50, DateTimeKind::Utc), Day(2024, 2, 28), Day(2024, 2, 29)},
      {DateTime(2024, 2, 28, 22, 59, 50, DateTimeKind::Utc), Day(2024, 2, 29), Day(2024, 3, 1)},
      {DateTime(2024, 12, 30, 22, 59, 50, DateTimeKind::Utc), Day(2024, 12, 31), Day(2025, 1, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.ToInvariantString());
    told.clear();
    game.reset();
    StartAt(c.utc);
    Listen();
    game->Seconds(12);
    EXPECT_EQ(told, (std::vector<DateTime>{c.before, c.after}));
  }
}

TEST_F(DayAuthorityTest, WithoutATrustedTimeNothingIsDueUntilOneComes) {
  world.network.SetOnline(false);
  StartAt(DateTime(2024, 3, 7, 12, 0, 0, DateTimeKind::Utc));
  game->Seconds(30);
  EXPECT_FALSE(days().HasDay());
  Listen();
  EXPECT_TRUE(told.empty());
  for (DailyPayout payout : DayAuthority::kPayouts) EXPECT_FALSE(days().IsDue(payout));
  // A device clock moved meanwhile changes nothing either.
  world.MoveDeviceClock(TimeSpan::FromDays(1));
  game->Seconds(3);
  EXPECT_TRUE(told.empty());

  world.network.SetOnline(true);
  game->engine().SetFocus(false);
  game->engine().SetFocus(true);
  game->Frames(3);
  EXPECT_EQ(told, std::vector<DateTime>{Day(2024, 3, 8)});
  for (DailyPayout payout : DayAuthority::kPayouts) EXPECT_TRUE(days().IsDue(payout));
}

TEST_F(DayAuthorityTest, APaidDayStaysPaidAndNeverMovesBack) {
  StartAt(DateTime(2024, 3, 7, 12, 0, 0, DateTimeKind::Utc), [](engine::PrefStore& prefs) {
    // Paid already for a later day (the player came from a zone further east).
    prefs.SetString("premiumBonusDay", "03/09/2024 00:00:00");
  });
  ASSERT_EQ(days().Today(), Day(2024, 3, 8));
  EXPECT_FALSE(days().IsDue(DailyPayout::PremiumBonus));
  days().MarkPaid(DailyPayout::PremiumBonus);
  EXPECT_EQ(game->prefs().GetString("premiumBonusDay"), "03/09/2024 00:00:00");
  // The daily reward's day, the others untouched.
  ASSERT_TRUE(days().IsDue(DailyPayout::DailyReward));
  days().MarkPaid(DailyPayout::DailyReward);
  EXPECT_FALSE(days().IsDue(DailyPayout::DailyReward));
  EXPECT_EQ(game->prefs().GetString("dailyRewardDay"), "03/08/2024 00:00:00");
  EXPECT_TRUE(days().IsDue(DailyPayout::BoosterFreeUses));
}

TEST_F(DayAuthorityTest, AnOlderSaveCountsTheLastTrustedDayItSawAsPaid) {
  struct Case {
    const char* name;
    std::function<void(engine::PrefStore&)> save;
    const char* rewardDay;  // "" when none is recorded
    const char* bonusDay;
    const char* missionsDay;
  };
  const Case cases[] = {
      {"fresh save", [](engine::PrefStore&) {}, "", "", ""},
      {"played, reward taken, missions saved",
       [](engine::PrefStore& prefs) {
         prefs.SetString("LastConnexion", "03/08/2024 09:00:00");
         prefs.SetString("LastPlayedDate", "03/07/2024 00:00:00");
         prefs.SetInt("rewardReceived", 1);
         prefs.SetString("dailyMissionData", R"({"activeMissions":[]})");
       },
       "03/08/2024 00:00:00", "03/08/2024 00:00:00", "03/08/2024 00:00:00"},
      {"played, reward open, no missions",
       [](engine::PrefStore& prefs) {
         prefs.SetString("LastConnexion", "03/05/2024 21:00:00");
         prefs.SetString("LastPlayedDate", "03/04/2024 00:00:00");
         prefs.SetInt("rewardReceived", 0);
       },
       "", "03/05/2024 00:00:00", ""},
      {"paid days already kept",
       [](engine::PrefStore& prefs) {
         prefs.SetString("LastConnexion", "03/08/2024 09:00:00");
         prefs.SetString("LastPlayedDate", "03/07/2024 00:00:00");
         prefs.SetInt("rewardReceived", 1);
         prefs.SetString("dailyRewardDay", "03/06/2024 00:00:00");
         prefs.SetString("premiumBonusDay", "03/07/2024 00:00:00");
         prefs.SetString("boosterFreeUsesDay", "03/07/2024 00:00:00");
       },
       "03/06/2024 00:00:00", "03/07/2024 00:00:00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.reset();
    world.network.SetOnline(false);  // what the save is given does not wait for a trusted time
    StartAt(DateTime(2024, 3, 8, 12, 0, 0, DateTimeKind::Utc), c.save);
    EXPECT_EQ(game->prefs().GetString("dailyRewardDay"), c.rewardDay);
    EXPECT_EQ(game->prefs().GetString("premiumBonusDay"), c.bonusDay);
    EXPECT_EQ(game->prefs().GetString("boosterFreeUsesDay"), c.bonusDay);
    EXPECT_EQ(game->prefs().GetString("dailyMissionDay"), c.missionsDay);
  }
}

}  // namespace
}  // namespace game
