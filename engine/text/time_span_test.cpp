/*
 * Exercises TimeSpan through its public members: rounding in the factories, signed components,
 * saturating arithmetic and the printed form. The first and last tests walk tables of cases; the
 * other two check spans built from several factories, so a wrong unit constant tends to show up as
 * a disagreement between units.
 */
#include "engine/text/time_span.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int64_t kMaxTicks = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinTicks = std::numeric_limits<int64_t>::min();

TEST(TimeSpan, FractionalFactoriesRoundToTheNearestTickAndSaturate) {
  struct Case {
    const char* name;
    TimeSpan span;
    int64_t ticks;
  };
  // The expected values are plain tick counts. 0.00004 ms is 0.4 of a tick and rounds to 0, while
  // 1.2345 ms is 12,345 ticks. 1e20 days come to 8.64e31 ticks, far past the limit of about
  // 9.22e18.
  const Case cases[] = {
      {"0.1 s is exact despite binary doubles", TimeSpan::FromSeconds(0.1), 1'000'000},
      {"1.5 days", TimeSpan::FromDays(1.5), 36 * TimeSpan::kTicksPerHour},
      {"-2.25 h", TimeSpan::FromHours(-2.25),
       -(2 * TimeSpan::kTicksPerHour + 15 * TimeSpan::kTicksPerMinute)},
      {"0.5 min", TimeSpan::FromMinutes(0.5), 30 * TimeSpan::kTicksPerSecond},
      {"half a tick rounds away from zero", TimeSpan::FromTicksRounded(0.5), 1},
      {"negative half a tick too", TimeSpan::FromTicksRounded(-0.5), -1},
      {"below half a tick is zero", TimeSpan::FromMilliseconds(0.00004), 0},
      {"sub-millisecond precision is kept", TimeSpan::FromMilliseconds(1.2345), 12'345},
      {"NaN is zero", TimeSpan::FromSeconds(std::nan("")), 0},
      {"past the top saturates", TimeSpan::FromDays(1e20), kMaxTicks},
      {"infinity saturates", TimeSpan::FromSeconds(INFINITY), kMaxTicks},
      {"past the bottom saturates", TimeSpan::FromDays(-1e20), kMinTicks},
  };
  // The name is streamed because a failure in the loop reports the same line whichever case it
  // was.
  for (const Case& c : cases) EXPECT_EQ(c.span.Ticks(), c.ticks) << c.name;
}

TEST(TimeSpan, ComponentsCarryTheSignAndTotalsAreFractional) {
  // Each unit has its own value, so mixed-up divisors show, and so does a missing remainder:
  // without the % 24, Hours() would give 26 here.
  const TimeSpan span = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) +
                        TimeSpan::FromSeconds(4) + TimeSpan::FromMilliseconds(5);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  EXPECT_EQ(span.Milliseconds(), 5);

  // Integer division truncates toward zero and the remainder keeps the sign: -90.5 minutes are -1
  // whole hour, -90 % 60 = -30 minutes and -5430 % 60 = -30 seconds.
  const TimeSpan negative = -TimeSpan::FromMinutes(90.5);
  EXPECT_EQ(negative.Days(), 0);
  EXPECT_EQ(negative.Hours(), -1);
  EXPECT_EQ(negative.Minutes(), -30);
  EXPECT_EQ(negative.Seconds(), -30);
  EXPECT_DOUBLE_EQ(negative.TotalMinutes(), -90.5);
  EXPECT_DOUBLE_EQ(negative.TotalHours(), -90.5 / 60);
  EXPECT_DOUBLE_EQ(negative.TotalSeconds(), -5430);
  EXPECT_DOUBLE_EQ(negative.TotalMilliseconds(), -5'430'000);
  EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
  EXPECT_EQ(negative.Duration(), TimeSpan::FromMinutes(90.5));
}

TEST(TimeSpan, ArithmeticSaturatesInsteadOfWrapping) {
  const TimeSpan tick = TimeSpan::FromTicks(1);
  // On overflow the sign of the second operand picks the end of the range. Adding a positive span
  // can only pass the top and subtracting one only the bottom; the two lines with -tick cover the
  // mirrored cases.
  EXPECT_EQ(TimeSpan::MaxValue() + tick, TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MinValue() - tick, TimeSpan::MinValue());
  EXPECT_EQ(TimeSpan::MinValue() + -tick, TimeSpan::MinValue());
  EXPECT_EQ(TimeSpan::MaxValue() - -tick, TimeSpan::MaxValue());
  EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MinValue().Duration(), TimeSpan::MaxValue());
  // Scaling saturates by another route than + and -: the product is a double, here 2^64, which
  // FromTicksRounded clamps.
  EXPECT_EQ(TimeSpan::MaxValue() * 2.0, TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::FromSeconds(3) / 0.0, TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::Zero() / 0.0, TimeSpan::Zero());

  EXPECT_EQ(TimeSpan::FromMinutes(2) - TimeSpan::FromSeconds(30), TimeSpan::FromSeconds(90));
  EXPECT_EQ(TimeSpan::FromSeconds(3) * 1.5, TimeSpan::FromMilliseconds(4500));
  EXPECT_EQ(2.0 * TimeSpan::FromSeconds(3), TimeSpan::FromSeconds(6));
  EXPECT_EQ(TimeSpan::FromHours(1) / 4.0, TimeSpan::FromMinutes(15));
  // Dividing a span by a span gives a plain ratio, 60 / 40 minutes, not a span.
  EXPECT_DOUBLE_EQ(TimeSpan::FromHours(1) / TimeSpan::FromMinutes(40), 1.5);
  EXPECT_LT(TimeSpan::FromSeconds(119), TimeSpan::FromMinutes(2));
  // Evaluated while compiling, so the build breaks if FromTicks, + or == stops being constexpr.
  static_assert(TimeSpan::FromTicks(5) + TimeSpan::FromTicks(7) == TimeSpan::FromTicks(12));
}

TEST(TimeSpan, TextUsesTheConstantFormat) {
  struct Case {
    TimeSpan span;
    const char* text;
  };
  // The day part appears only when it is not zero, and the fraction likewise, then with all seven
  // digits. MinValue has a magnitude of 2^63 = 9,223,372,036,854,775,808 ticks, whose last seven
  // digits are the fraction.
  const Case cases[] = {
      {TimeSpan::Zero(), "00:00:00"},
      {TimeSpan::FromSeconds(125), "00:02:05"},
      {TimeSpan::FromDays(3) + TimeSpan::FromHours(4), "3.04:00:00"},
      {-TimeSpan::FromMilliseconds(1500), "-00:00:01.5000000"},
      {TimeSpan::FromTicks(1), "00:00:00.0000001"},
      {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.span.ToString(), c.text);
}

}  // namespace
}  // namespace engine
