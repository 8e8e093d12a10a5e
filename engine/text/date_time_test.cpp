/*
 * Checks DateTime from outside, with tables of cases that a loop feeds to the constructors, the
 * arithmetic, the zone conversions, the formatters and the two parsers. Equality compares ticks
 * only, so a test that cares about the kind asserts it in a separate line. Local offsets are
 * passed in as fixed values, which keeps the results independent of the zone and clock of the
 * machine. Expected values are themselves built with DateTime, so the first two tests, which check
 * the parts and the calendar conversions, carry the rest: when they fail, later failures say
 * little.
 */
#include "engine/text/date_time.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using K = DateTimeKind;
// Offsets are local time minus UTC, one on each side of zero, so a sign error shows: 14:05 UTC
// reads 23:05 with the first and 09:05 with the second.
const TimeSpan kSeoul = TimeSpan::FromHours(9);
const TimeSpan kNewYork = TimeSpan::FromHours(-5);

TEST(DateTime, PartsReadBackWithWeekdayAndDayOfYear) {
  struct Case {
    int year, month, day, hour, minute, second, millisecond;
    DayOfWeek weekday;
    int day_of_year;
  };
  // The day numbers pin down the leap rule: 1 March 1900 is day 31 + 28 + 1 = 60, while in 2024
  // day 60 is still 29 February. The first and last rows sit at the two ends of the range.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
      {2024, 3, 7, 13, 5, 9, 750, DayOfWeek::Thursday, 67},
      {2024, 2, 29, 23, 59, 59, 999, DayOfWeek::Thursday, 60},
      {2024, 12, 31, 0, 0, 0, 0, DayOfWeek::Tuesday, 366},
      {1900, 3, 1, 12, 0, 0, 0, DayOfWeek::Thursday, 60},
      {2000, 2, 29, 6, 30, 0, 0, DayOfWeek::Tuesday, 60},
      {9999, 12, 31, 23, 59, 59, 999, DayOfWeek::Friday, 365},
  };
  for (const Case& c : cases) {
    const DateTime d(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond, K::Local);
    // Streams the date into each failure message of this pass, so a failing row can be told from
    // the others.
    SCOPED_TRACE(d);
    EXPECT_EQ(d.Year(), c.year);
    EXPECT_EQ(d.Month(), c.month);
    EXPECT_EQ(d.Day(), c.day);
    EXPECT_EQ(d.Hour(), c.hour);
    EXPECT_EQ(d.Minute(), c.minute);
    EXPECT_EQ(d.Second(), c.second);
    EXPECT_EQ(d.Millisecond(), c.millisecond);
    EXPECT_EQ(d.DayOfWeek(), c.weekday);
    EXPECT_EQ(d.DayOfYear(), c.day_of_year);
    EXPECT_EQ(d.Kind(), K::Local);
    // The left side is Local and the right side Unspecified; they match because equality ignores
    // the kind.
    EXPECT_EQ(d.Date(), DateTime(c.year, c.month, c.day));
    EXPECT_EQ(d.TimeOfDay(), d - d.Date());
  }
  // The constructor goes no finer than milliseconds, and one millisecond is 10,000 ticks, so the
  // last representable tick lies 9,999 past 23:59:59.999.
  EXPECT_EQ(DateTime::MaxValue().Ticks(), DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9'999);
}

// Walks every day of the calendar: each one must follow the previous by one day of the month, rolling
// over exactly at the month's length, so the tick/calendar conversions agree in both directions.
TEST(DateTime, EveryDayOfTheCalendarFollowsTheLastOne) {
  // These three counters form a second calendar that moves by DaysInMonth alone, so it does not
  // depend on how DateTime splits its ticks.
  int year = 1;
  int month = 1;
  int day = 1;
  int failures = 0;
  // The condition only caps the output at five failures. It cannot test for the end date, because
  // AddDays saturates at MaxValue and the loop would never pass it; the break below ends the walk.
  for (DateTime d = DateTime::MinValue(); failures < 5; d = d.AddDays(1)) {
    if (d.Year() != year || d.Month() != month || d.Day() != day || DateTime(year, month, day) != d) {
      ADD_FAILURE() << d << " expected " << year << "-" << month << "-" << day;
      ++failures;
    }
    // Leaves before the counters advance, so they still hold the last day for the checks after the
    // loop.
    if (d.Date() == DateTime::MaxValue().Date()) break;
    // After 29 February 2024 the day becomes 30, which exceeds 29, so it restarts at 1 and the
    // month moves to 3.
    if (++day > DateTime::DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  // A walk cut short by the failure cap leaves an earlier date here, so these lines also show that
  // the far end was reached.
  EXPECT_EQ(year, 9999);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 31);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
  struct Case {
    int year;
    bool leap;
  };
  // Century years are leap only when divisible by 400, which separates 1900 and 2100 from 2000 and
  // 2400. Years 4 and 1 show that the rule also runs back to the start of the range.
  for (const Case& c : {Case{2024, true}, Case{2023, false}, Case{1900, false}, Case{2000, true},
                        Case{2100, false}, Case{2400, true}, Case{4, true}, Case{1, false}}) {
    EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
  }
  EXPECT_EQ(DateTime::DaysInMonth(2024, 4), 30);
  EXPECT_EQ(DateTime::DaysInMonth(2024, 12), 31);
  // Arguments just outside the range give a length of 0, so a caller that divides by the result or
  // counts down from it has to check first.
  EXPECT_EQ(DateTime::DaysInMonth(2024, 13), 0);
  EXPECT_EQ(DateTime::DaysInMonth(0, 1), 0);
  EXPECT_EQ(DateTime::DaysInMonth(10000, 1), 0);
}

TEST(DateTime, InvalidPartsAreRefusedByFromPartsAndClampedByTheConstructor) {
  struct Case {
    int year, month, day, hour, minute, second, millisecond;
    DateTime clamped;
  };
  // Each part is clamped without carrying into its neighbour: 24:00:01 becomes 23:00:01, not
  // 00:00:01 of the next day, and year 10000 becomes 1 January 9999, not MaxValue. The expected
  // column uses valid parts, so it does not itself rely on clamping.
  const Case cases[] = {
      {2024, 2, 30, 0, 0, 0, 0, DateTime(2024, 2, 29)},
      {2023, 2, 29, 0, 0, 0, 0, DateTime(2023, 2, 28)},
      {2024, 13, 1, 0, 0, 0, 0, DateTime(2024, 12, 1)},
      {2024, 0, 0, 0, 0, 0, 0, DateTime(2024, 1, 1)},
      {0, 1, 1, 0, 0, 0, 0, DateTime::MinValue()},
      {10000, 1, 1, 0, 0, 0, 0, DateTime(9999, 1, 1)},
      {2024, 3, 7, 24, 0, 1, 0, DateTime(2024, 3, 7, 23, 0, 1)},
      {2024, 3, 7, -1, 60, 60, 1000, DateTime(2024, 3, 7, 0, 59, 59, 999)},
  };
  for (const Case& c : cases) {
    // The same parts go through both routes: FromParts must refuse what the constructor on the
    // next check repairs.
    EXPECT_FALSE(DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond))
        << c.clamped;
    EXPECT_EQ(DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond), c.clamped);
  }
  // The highest valid value of each time field on a leap day guards against a range check that is
  // off by one.
  const auto valid = DateTime::FromParts(2024, 2, 29, 23, 59, 59, 999, K::Utc);
  ASSERT_TRUE(valid);
  EXPECT_EQ(valid->Kind(), K::Utc);
  EXPECT_EQ(*valid, DateTime(2024, 2, 29, 23, 59, 59, 999));
}

TEST(DateTime, ArithmeticCrossesYearsAndSaturatesAtTheEnds) {
  const DateTime new_years_eve(2023, 12, 31, 23, 59, 59, K::Local);
  const DateTime new_year = new_years_eve.AddSeconds(1);
  EXPECT_EQ(new_year, DateTime(2024, 1, 1));
  EXPECT_EQ(new_year.Kind(), K::Local);
  EXPECT_GT(new_year.Date(), new_years_eve.Date());
  EXPECT_EQ(DateTime(2024, 1, 1) - DateTime(2023, 12, 31, 12, 0, 0), TimeSpan::FromHours(12));
  EXPECT_EQ(DateTime(2024, 3, 1) - TimeSpan::FromDays(1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2024, 3, 7).AddDays(0.5), DateTime(2024, 3, 7, 12, 0, 0));
  EXPECT_EQ(DateTime(2024, 3, 7).AddHours(-1.5), DateTime(2024, 3, 6, 22, 30, 0));
  EXPECT_EQ(DateTime(2024, 3, 7).AddMinutes(61), DateTime(2024, 3, 7, 1, 1, 0));
  // One and a half milliseconds is 15,000 ticks, so the fraction must survive the conversion from
  // double.
  EXPECT_EQ(DateTime(2024, 3, 7).AddMilliseconds(1.5).Ticks() - DateTime(2024, 3, 7).Ticks(), 15'000);
  // One tick before midnight is 23:59:59.9999999, written here as 999 milliseconds plus 9,999
  // ticks.
  EXPECT_EQ(DateTime(2024, 3, 7).AddTicks(-1), DateTime(2024, 3, 6, 23, 59, 59, 999).AddTicks(9'999));

  struct Case {
    DateTime got;
    DateTime expected;
  };
  // Carries a time of day and a kind, so month steps that lose either one are caught.
  const DateTime jan31(2024, 1, 31, 8, 15, 0, K::Utc);
  // Month steps shorten the day only when the target month needs it: 31 January plus 1 gives 29
  // February, plus 23 gives 31 December 2025. A result past either end becomes the end value
  // itself, so 1 December 9999 plus a month is MaxValue, not a day in December. The step of
  // 2,000,000,000 years would be 24,000,000,000 months, more than a 32-bit int holds, so it must
  // saturate without overflowing.
  const Case cases[] = {
      {jan31.AddMonths(1), DateTime(2024, 2, 29, 8, 15, 0)},
      {DateTime(2023, 1, 31).AddMonths(1), DateTime(2023, 2, 28)},
      {DateTime(2024, 3, 31).AddMonths(-1), DateTime(2024, 2, 29)},
      {jan31.AddMonths(-1), DateTime(2023, 12, 31, 8, 15, 0)},
      {jan31.AddMonths(23), DateTime(2025, 12, 31, 8, 15, 0)},
      {DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28)},
      {DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29)},
      {DateTime::MaxValue().AddDays(1), DateTime::MaxValue()},
      {DateTime::MaxValue().AddTicks(1), DateTime::MaxValue()},
      {DateTime::MinValue().AddSeconds(-1), DateTime::MinValue()},
      {DateTime::MinValue() - TimeSpan::MaxValue(), DateTime::MinValue()},
      {DateTime::MinValue() + TimeSpan::MaxValue(), DateTime::MaxValue()},
      {DateTime::MinValue().AddMonths(-1), DateTime::MinValue()},
      {DateTime(9999, 12, 1).AddMonths(1), DateTime::MaxValue()},
      {DateTime(2024, 3, 7).AddYears(8000), DateTime::MaxValue()},
      {DateTime(2024, 3, 7).AddYears(-2024), DateTime::MinValue()},
      {DateTime(2024, 3, 7).AddYears(2'000'000'000), DateTime::MaxValue()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  EXPECT_EQ(jan31.AddMonths(1).Kind(), K::Utc);
  // MaxValue has kind Unspecified, so a saturated result that simply returned it would lose Local
  // here.
  EXPECT_EQ(DateTime::SpecifyKind(DateTime::MaxValue(), K::Local).AddYears(1).Kind(), K::Local);
}

TEST(DateTime, ComparisonsIgnoreTheKind) {
  const DateTime utc(2024, 3, 7, 12, 0, 0, K::Utc);
  const DateTime local(2024, 3, 7, 12, 0, 0, K::Local);
  EXPECT_EQ(utc, local);
  // A single tick is the smallest difference there is, and it must decide the order even across
  // kinds.
  EXPECT_LT(local, utc.AddTicks(1));
  // SpecifyKind only relabels: the ticks stay as they are, unlike in the conversions tested next.
  EXPECT_EQ(DateTime::SpecifyKind(utc, K::Local).Kind(), K::Local);
  EXPECT_EQ(DateTime::SpecifyKind(utc, K::Local), utc);
}

TEST(DateTime, ConversionsShiftOnlyTheKindsThatNeedIt) {
  // Three in the morning is early enough that both shifts cross midnight: minus 9 hours gives
  // 18:00 and minus 5 hours gives 22:00, both on 6 March.
  const DateTime wall(2024, 3, 7, 3, 0, 0);
  struct Case {
    DateTime got;
    DateTime expected;
    DateTimeKind kind;
  };
  // In the last two rows the shift would leave the range, so the ticks stay at the end value while
  // the kind still changes.
  const Case cases[] = {
      {DateTime::SpecifyKind(wall, K::Local).ToUniversalTime(kSeoul), DateTime(2024, 3, 6, 18, 0, 0), K::Utc},
      {DateTime::SpecifyKind(wall, K::Unspecified).ToUniversalTime(kSeoul), DateTime(2024, 3, 6, 18, 0, 0),
       K::Utc},
      {DateTime::SpecifyKind(wall, K::Utc).ToUniversalTime(kSeoul), wall, K::Utc},
      {DateTime::SpecifyKind(wall, K::Utc).ToLocalTime(kNewYork), DateTime(2024, 3, 6, 22, 0, 0), K::Local},
      {DateTime::SpecifyKind(wall, K::Unspecified).ToLocalTime(kNewYork), DateTime(2024, 3, 6, 22, 0, 0),
       K::Local},
      {DateTime::SpecifyKind(wall, K::Local).ToLocalTime(kNewYork), wall, K::Local},
      {DateTime::MinValue().ToLocalTime(kNewYork), DateTime::MinValue(), K::Local},
      {DateTime::MaxValue().ToUniversalTime(kNewYork), DateTime::MaxValue(), K::Utc},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(c.got.Kind(), c.kind) << c.got;
  }
}

TEST(DateTime, InvariantTextDropsTheFractionAndReadsBackAsWritten) {
  struct Case {
    DateTime value;
    const char* text;
  };
  // Rounding would be visible here: 23:59:59.999 on 29 February would turn into 1 March, and
  // MaxValue would have no next second to round to. Years below 1000 are padded to four digits.
  const Case cases[] = {
      {DateTime(2024, 3, 7, 13, 5, 9, 750, K::Local), "03/07/2024 13:05:09"},
      {DateTime(2024, 2, 29, 23, 59, 59, 999), "02/29/2024 23:59:59"},
      {DateTime::MinValue(), "01/01/0001 00:00:00"},
      {DateTime(999, 10, 5, 1, 2, 3, K::Utc), "10/05/0999 01:02:03"},
      {DateTime::MaxValue(), "12/31/9999 23:59:59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.ToInvariantString(), c.text);
    // Starts out uninitialised, so a match means that the call itself supplied the text and its
    // length.
    DateTime::InvariantBuffer buffer;
    EXPECT_EQ(c.value.FormatInvariant(buffer), c.text);
    // Whatever the offset, a text without a zone comes back with the same wall clock.
    const auto back = DateTime::ParseInvariant(c.text, kSeoul);
    ASSERT_TRUE(back) << c.text;
    // The text has no fraction, so the expected value is cut to the whole second: 13:05:09.750
    // must come back as 13:05:09.
    EXPECT_EQ(*back, DateTime::FromTicks(c.value.Ticks() - c.value.Ticks() % TimeSpan::kTicksPerSecond));
    // The text does not record the kind either, so Local and Utc values also come back as
    // Unspecified.
    EXPECT_EQ(back->Kind(), K::Unspecified);
  }
}

// One row for either parser. ParseIso8601 takes no zone handling, so its table fills that field
// without using it.
struct ParseCase {
  const char* text;
  TimeSpan local_offset;
  ZoneHandling zone;
  DateTime expected;
  DateTimeKind kind;
};

// A failed ASSERT_TRUE returns from this function only, so the calling loop goes on to its next
// row, and the optional is not dereferenced when empty.
void ExpectParsed(const ParseCase& c, const std::optional<DateTime>& got) {
  ASSERT_TRUE(got) << '"' << c.text << '"';
  EXPECT_EQ(*got, c.expected) << '"' << c.text << '"';
  EXPECT_EQ(got->Kind(), c.kind) << '"' << c.text << '"';
}

TEST(DateTime, ParseInvariantAcceptsTheFormsTheRuntimeAccepts) {
  // With a zero local offset the local result equals UTC, so those rows show the effect of the
  // offset in the text alone.
  const TimeSpan z = TimeSpan::Zero();
  const auto local = ZoneHandling::ToLocal;
  const auto universal = ZoneHandling::ToUniversal;
  const DateTime at(2024, 3, 7, 14, 5, 9);
  // On the 12-hour clock 12 AM is hour 0 and 12 PM is hour 12, while 2 PM is 14. An offset in the
  // text is subtracted to reach UTC: 14:05:09+02:00 is 12:05:09, and 14:05:09-0530 is 19:35:09.
  // Fraction digits count from the left as ticks, so .5 is 5,000,000 ticks and .123456789 is cut
  // to 1,234,567. ToUniversal leaves a text without a zone unshifted and Unspecified.
  const ParseCase cases[] = {
      {"03/07/2024 14:05:09", z, local, at, K::Unspecified},
      {"3/7/2024 14:05:09", z, local, at, K::Unspecified},
      {"3/7/2024 2:05:09 PM", z, local, at, K::Unspecified},
      {"3/7/2024 2:05:09pm", z, local, at, K::Unspecified},
      {"03/07/2024 12:30:00 AM", z, local, DateTime(2024, 3, 7, 0, 30, 0), K::Unspecified},
      {"03/07/2024 12:30:00 PM", z, local, DateTime(2024, 3, 7, 12, 30, 0), K::Unspecified},
      {"03/07/2024 9:05", z, local, DateTime(2024, 3, 7, 9, 5, 0), K::Unspecified},
      {"  03/07/2024   14:05:09 \t\n", z, local, at, K::Unspecified},
      {"03/07/2024", z, local, DateTime(2024, 3, 7), K::Unspecified},
      {"03/07/2024 14:05:09.1234567", z, local, at.AddTicks(1'234'567), K::Unspecified},
      {"03/07/2024 14:05:09.5", z, local, at.AddMilliseconds(500), K::Unspecified},
      {"03/07/2024 14:05:09.123456789", z, local, at.AddTicks(1'234'567), K::Unspecified},
      {"2024-03-07", z, local, DateTime(2024, 3, 7), K::Unspecified},
      {"2024/03/07 14:05:09", z, local, at, K::Unspecified},
      {"2024-3-7 14:05:09", z, local, at, K::Unspecified},
      {"2024-03-07T14:05:09", kSeoul, local, at, K::Unspecified},
      // A named zone converts; the local offset is only used then.
      {"2024-03-07T14:05:09.000Z", kSeoul, local, DateTime(2024, 3, 7, 23, 5, 9), K::Local},
      {"2024-03-07T20:05:09Z", kSeoul, local, DateTime(2024, 3, 8, 5, 5, 9), K::Local},
      {"2024-03-07T02:05:09Z", kNewYork, local, DateTime(2024, 3, 6, 21, 5, 9), K::Local},
      {"2024-03-07T14:05:09+02:00", z, local, DateTime(2024, 3, 7, 12, 5, 9), K::Local},
      {"2024-03-07T14:05:09-0530", z, local, DateTime(2024, 3, 7, 19, 35, 9), K::Local},
      {"2024-03-07T14:05:09+2", z, local, DateTime(2024, 3, 7, 12, 5, 9), K::Local},
      {" 2024-03-07 14:05:09Z", kNewYork, local, DateTime(2024, 3, 7, 9, 5, 9), K::Local},
      {"03/07/2024 14:05:09 GMT", kSeoul, local, DateTime(2024, 3, 7, 23, 5, 9), K::Local},
      {"2024-03-07T14:05:09+02:00", kSeoul, universal, DateTime(2024, 3, 7, 12, 5, 9), K::Utc},
      {"2024-03-07T14:05:09Z", kSeoul, universal, at, K::Utc},
      {"2024-03-07T14:05:09", kSeoul, universal, at, K::Unspecified},
      {"12/31/2024 23:30:00 -01:00", z, local, DateTime(2025, 1, 1, 0, 30, 0), K::Local},
      {"02/29/2024 00:00:00", z, local, DateTime(2024, 2, 29), K::Unspecified},
  };
  for (const ParseCase& c : cases) ExpectParsed(c, DateTime::ParseInvariant(c.text, c.local_offset, c.zone));
}

TEST(DateTime, ParseInvariantRefusesWhatIsNotADate) {
  // Several rows are near misses of accepted forms: 24:00:00 is not read as the next midnight,
  // hour 13 does not combine with PM, and the two date separators must match. The rows at years 1
  // and 9999 are valid as written but leave the range once their own offset is applied: 00:00 at
  // +01:00 is an hour before the minimum.
  const char* const texts[] = {
      "",
      "   ",
      "garbage",
      "02/30/2024",
      "02/29/2023 00:00:00",
      "13/01/2024",
      "00/10/2024",
      "03/07/2024 24:00:01",
      "03/07/2024 24:00:00",
      "03/07/2024 13:60:00",
      "03/07/2024 13:05:60",
      "03/07/2024 13:05:09 PM",
      "03/07/24",
      "03/07/02024",
      "2024/3",
      "03-07/2024",
      "03/07/2024 13",
      "03/07/2024 13:",
      "03/07/2024 13:05:09.",
      "03/07/2024 13:05:09 xyz",
      "03/07/2024 13:05:09Z junk",
      "2024-03-07T",
      "2024-03-07T14:05:09+15:00",
      "2024-03-07T14:05:09+02:60",
      "2024-03-07T14:05:09+123",
      "0001-01-01T00:00:00+01:00",
      "9999-12-31T23:00:00-02:00",
      "03/07/2024 1:05:09 AM PM",
  };
  for (const char* text : texts) {
    EXPECT_FALSE(DateTime::ParseInvariant(text, TimeSpan::Zero())) << '"' << text << '"';
  }
  // A date pushed past either end by the local offset is refused too, not clamped.
  EXPECT_FALSE(DateTime::ParseInvariant("0001-01-01T01:00:00Z", kNewYork));
  // 20:00 UTC is still in range, but nine hours more falls in year 10000.
  EXPECT_FALSE(DateTime::ParseInvariant("9999-12-31T20:00:00Z", kSeoul));
  // The explicit length of 11 takes in the ten characters of the date and the null after it. Built
  // from the pointer alone, the view would stop at the null and hold a valid date.
  EXPECT_FALSE(DateTime::ParseInvariant(std::string_view("03/07/2024\0", 11), TimeSpan::Zero()));
}

TEST(DateTime, ParseIso8601ConvertsZonesToLocalTime) {
  const TimeSpan z = TimeSpan::Zero();
  const auto local = ZoneHandling::ToLocal;
  // The text's offset is removed first and the local one added after: 14:05:09+02:00 is 12:05:09
  // UTC and then 21:05:09 at +09:00. When both offsets are +09 the wall clock stays the same, yet
  // the kind is Local because a zone was named. White space around the text is allowed here too.
  const ParseCase cases[] = {
      {"2024-03-07T14:05:09.000Z", kSeoul, local, DateTime(2024, 3, 7, 23, 5, 9), K::Local},
      {"2024-03-07T14:05:09.000Z", kNewYork, local, DateTime(2024, 3, 7, 9, 5, 9), K::Local},
      {"2024-03-07T16:00:00Z", kSeoul, local, DateTime(2024, 3, 8, 1, 0, 0), K::Local},
      {"2024-01-01T03:00:00Z", kNewYork, local, DateTime(2023, 12, 31, 22, 0, 0), K::Local},
      {"2024-03-07T14:05:09+02:00", kSeoul, local, DateTime(2024, 3, 7, 21, 5, 9), K::Local},
      {"2024-03-07T14:05:09-0530", kNewYork, local, DateTime(2024, 3, 7, 14, 35, 9), K::Local},
      {"2024-03-07T14:05:09+09", kSeoul, local, DateTime(2024, 3, 7, 14, 5, 9), K::Local},
      {"2024-03-07T14:05:09.1234567Z", z, local, DateTime(2024, 3, 7, 14, 5, 9).AddTicks(1'234'567),
       K::Local},
      {"2024-03-07T14:05:09", kSeoul, local, DateTime(2024, 3, 7, 14, 5, 9), K::Unspecified},
      {"2024-03-07 14:05", kSeoul, local, DateTime(2024, 3, 7, 14, 5, 0), K::Unspecified},
      {" 2024-03-07 ", kSeoul, local, DateTime(2024, 3, 7), K::Unspecified},
  };
  for (const ParseCase& c : cases) ExpectParsed(c, DateTime::ParseIso8601(c.text, c.local_offset));

  // One-digit fields and a one-digit offset pass the tolerant parser but must fail here. A zone
  // directly after a date, with no time between, is refused as well.
  for (const char* text : {"", "03/07/2024 14:05:09", "2024-3-7T14:05:09Z", "2024-03-07T4:05:09Z",
                           "2024-03-07T14:05:09+2", "2024-03-07T14:05:09 PM", "2024-02-30T00:00:00Z",
                           "2024-03-07T24:00:00Z", "2024-03-07Z", "2024-03-07T14:05:09ZZ"}) {
    EXPECT_FALSE(DateTime::ParseIso8601(text, kSeoul)) << '"' << text << '"';
  }
}

TEST(DateTime, Iso8601TextReadsBackToTheSameInstant) {
  const DateTime utc(2024, 3, 7, 14, 5, 9, 250, K::Utc);
  EXPECT_EQ(utc.ToIso8601(), "2024-03-07T14:05:09.250Z");
  // A Utc value ignores the offset it is given and keeps the Z.
  EXPECT_EQ(utc.ToIso8601(kSeoul), "2024-03-07T14:05:09.250Z");
  EXPECT_EQ(DateTime(2024, 3, 7, 14, 5, 9).ToIso8601(), "2024-03-07T14:05:09.000");
  // An offset of -05:30 checks that the sign and the minutes are handled together; 14:05 UTC
  // becomes 08:35.
  const DateTime local = utc.ToLocalTime(kNewYork - TimeSpan::FromMinutes(30));
  // Without an offset this text no longer identifies an instant, which is why the round trip below
  // uses the overload that writes one.
  EXPECT_EQ(local.ToIso8601(), "2024-03-07T08:35:09.250");
  EXPECT_EQ(local.ToIso8601(kNewYork - TimeSpan::FromMinutes(30)), "2024-03-07T08:35:09.250-05:30");
  EXPECT_EQ(utc.ToLocalTime(kSeoul).ToIso8601(kSeoul), "2024-03-07T23:05:09.250+09:00");

  const auto back = DateTime::ParseIso8601(utc.ToIso8601(), kSeoul);
  ASSERT_TRUE(back);
  // The parse gives 23:05:09.250 local, and the same offset must be passed again to get back to
  // UTC. The match is exact because the value has no part finer than a millisecond.
  EXPECT_EQ(back->ToUniversalTime(kSeoul), utc);
  // Written at -05:30 but read at +09:00: the offset in the text fixes the instant, so the
  // reader's own zone need not match the writer's.
  const auto from_local =
      DateTime::ParseIso8601(local.ToIso8601(kNewYork - TimeSpan::FromMinutes(30)), kSeoul);
  ASSERT_TRUE(from_local);
  EXPECT_EQ(from_local->ToUniversalTime(kSeoul), utc);
}

}  // namespace
}  // namespace engine
