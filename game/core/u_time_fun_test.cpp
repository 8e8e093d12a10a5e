// The first-launch reward check's calendar and the plain-text network time it reads.
#include "game/core/u_time_fun.h"

#include <gtest/gtest.h>

#include "game/core/data_ctrl.h"
#include "game/core/u_time.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

TEST(UTimeFunTest, TheRewardDayRollsOverTheMonthAndTheYear) {
  struct Case {
    DateTime received;  // UTC
    int month, day, hour;
  };
  // The reward day is 34 hours ahead of the network time.
  const Case cases[] = {
      {DateTime(2024, 3, 7, 0, 0, 0, DateTimeKind::Utc), 3, 8, 10},
      {DateTime(2024, 1, 30, 14, 0, 0, DateTimeKind::Utc), 2, 1, 0},
      {DateTime(2024, 2, 28, 13, 59, 0, DateTimeKind::Utc), 2, 29, 23},
      {DateTime(2024, 12, 30, 20, 0, 0, DateTimeKind::Utc), 1, 1, 6},
  };
  // No trusted time (no publisher): the check has the claim to itself.
  testing::Scenario game;
  game.StartInGame();
  ASSERT_NE(UTimeFun::uTimeFun, nullptr);
  UTimeFun& check = *UTimeFun::uTimeFun;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.received.ToInvariantString());
    check.SettleRewardDay(c.received);
    EXPECT_EQ(check.month, c.month);
    EXPECT_EQ(check.day, c.day);
    EXPECT_EQ(check.hour, c.hour);
    // Another reward day than the one last paid opens nothing: only a trusted day can.
    DataCtrl::RewardReceived = false;
    check.SettleRewardDay(c.received);
    EXPECT_FALSE(DataCtrl::RewardReceived.Get());
    DataCtrl::RewardReceived = true;
    check.SettleRewardDay(c.received);
    EXPECT_TRUE(DataCtrl::RewardReceived.Get());
    // The stored reward day matches: today's reward is taken.
    DataCtrl::RewardReceived = false;
    DataCtrl::DayCheck = c.day;
    DataCtrl::MonthCheck = c.month;
    check.SettleRewardDay(c.received);
    EXPECT_TRUE(DataCtrl::RewardReceived.Get());
    DataCtrl::DayCheck = 0;
  }
}

// The 9-hour offset counts only for the text without a zone: 14:05:09 becomes 05:05:09, while
// +01:00 gives 13:05:09 whatever the device's offset is.
TEST(UTimeTest, TheNetworkTimeIsReadAsUniversalTime) {
  const TimeSpan seoul = TimeSpan::FromHours(9);
  struct Case {
    const char* text;
    std::optional<DateTime> utc;
  };
  const Case cases[] = {
      {"2024-03-07 14:05:09Z", DateTime(2024, 3, 7, 14, 5, 9)},
      {"2024-03-07T14:05:09+01:00", DateTime(2024, 3, 7, 13, 5, 9)},
      {"03/07/2024 14:05:09", DateTime(2024, 3, 7, 5, 5, 9)},  // no zone: the device's local time
      {"", std::nullopt},
      {"14:05", std::nullopt},
      {"<html>busy</html>", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = UTime::ParseNetworkTime(c.text, seoul);
    // Stops the test on a mismatch, so c.utc surely holds a value when it is dereferenced below.
    ASSERT_EQ(parsed.has_value(), c.utc.has_value());
    if (parsed) {
      EXPECT_EQ(*parsed, *c.utc);
      EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc);
    }
  }
}

}  // namespace
}  // namespace game
