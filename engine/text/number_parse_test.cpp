/*
 * Checks the readers that turn text into numbers: ParseNumber for texts in a culture's style,
 * ParseInvariant for the fixed style and ParseInt32 for whole numbers. Tables pair a text with the
 * value it must give, or with nullopt where it must be refused. A value outside the range of
 * doubles is no refusal: it reads as infinity or zero, whereas ParseInt32 refuses what does not
 * fit. Another test sends values through FormatGeneral and back in the built-in cultures, which
 * ties the readers to the writers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/text/decimal_digits.h"
#include "engine/text/number_format.h"

namespace engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

// Shared by the ParseNumber and ParseInvariant tables; the ParseInvariant loop does not use the
// culture. A nullopt value marks a text that must be refused.
struct ParseCase {
  std::string_view text;
  std::string_view culture;
  std::optional<double> value;
};

TEST(ParseNumber, ReadsEitherDecimalSeparatorAndTheGroupsAroundIt) {
  // With both '.' and ',' present, the later one is the decimal separator and may occur once. With
  // one kind, a single occurrence is the decimal separator and several are groups: "1.234.567" has
  // two dots and gives 1234567. In "1,,5" the commas count as groups, and the first is not
  // followed by a digit, so the text is refused. The culture matters just for group separators
  // other than these two, such as U+2019. The exponent of twenty nines is too large even for a
  // 64-bit integer and must still give infinity.
  const ParseCase cases[] = {
      {"1234.5", "en-US", 1234.5},
      {"1234,5", "en-US", 1234.5},  // saved on a German device, read on an American one
      {"1234.5", "de-DE", 1234.5},  // and the other way round
      {"1234,5", "de-DE", 1234.5},
      {"1,234", "en-US", 1.234},  // one separator is always the decimal one
      {"1.234.567,5", "en-US", 1234567.5},
      {"1,234,567.5", "de-DE", 1234567.5},
      {"1.234.567", "de-DE", 1234567},
      {"1,234,567", "en-US", 1234567},
      {"1 234 567,5", "fr-FR", 1234567.5},
      {"1\u202F234\u202F567,5", "fr-FR", 1234567.5},
      {"1\u00A0234,5", "ru-RU", 1234.5},
      {"1\u00A0234,5", "en-US", 1234.5},
      {"1\u2019234.5", "de-CH", 1234.5},
      {".5", "en-US", 0.5},
      {",5", "de-DE", 0.5},
      {"5.", "en-US", 5},
      {"007", "", 7},
      {"  42\t", "", 42},
      {"\u00A042\u202F", "", 42},
      {"+7", "", 7},
      {"-7", "", -7},
      {"\u22127,5", "sv-SE", -7.5},
      {"1E+20", "", 1e20},
      {"1,23456789012346E+18", "de-DE", 1.23456789012346e18},
      {"1,5E-05", "de-DE", 1.5e-5},
      {"2e3", "", 2000},
      {"-0", "", -0.0},
      {"Infinity", "", kInf},
      {"-Infinity", "", -kInf},
      {"infinity", "", kInf},
      {"\u221E", "", kInf},
      {"-\u221E", "", -kInf},
      {"1e400", "", kInf},
      {"-1e400", "", -kInf},
      {"1e-400", "", 0},
      {"1.79769313486232E+308", "", kInf},  // the largest double's 15 digits are past the range
      {"1e99999999999999999999", "", kInf},
      // Not numbers.
      {"", "", std::nullopt},
      {"   ", "", std::nullopt},
      {"abc", "", std::nullopt},
      {"12abc", "", std::nullopt},
      {"0x10", "", std::nullopt},
      {"Inf", "", std::nullopt},
      {".", "", std::nullopt},
      {"-", "", std::nullopt},
      {"--5", "", std::nullopt},
      {"- 5", "", std::nullopt},
      {"1..5", "", std::nullopt},
      {"1,,5", "", std::nullopt},
      {"1,234.567,5", "", std::nullopt},  // the last separator occurs twice
      {"1.234,567.5", "", std::nullopt},
      {"1,5 5", "fr-FR", std::nullopt},  // groups only in the integer part
      {"1 ,5", "fr-FR", std::nullopt},
      {"1\u2019234.5", "en-US", std::nullopt},  // not this culture's group separator
      {"1_000", "", std::nullopt},
      {"e5", "", std::nullopt},
      {"1e", "", std::nullopt},
      {"1e+", "", std::nullopt},
      {"1e5.5", "", std::nullopt},
      {"1e5e5", "", std::nullopt},
      {"\u0661\u0662", "", std::nullopt},  // Arabic-Indic digits
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::string(c.culture));
    const std::optional<double> value = ParseNumber(c.text, Culture::FromName(c.culture));
    // Has to be an ASSERT: if a refused text were read after all, the checks below would
    // dereference the empty expected value. It ends the whole test, so later rows do not run.
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
      EXPECT_EQ(*value, *c.value);
      // -0.0 and 0.0 compare equal, so the sign of "-0" needs its own check.
      EXPECT_EQ(std::signbit(*value), std::signbit(*c.value));
    }
  }
  // NaN is unequal to itself and would fail the table's EXPECT_EQ, so it is tested apart.
  EXPECT_TRUE(std::isnan(ParseNumber("NaN", Culture::Invariant()).value()));
  EXPECT_TRUE(std::isnan(ParseNumber(" nan ", Culture::Invariant()).value()));
}

TEST(ParseNumber, LongTextsReadCorrectlyRounded) {
  const Culture& c = Culture::Invariant();
  // Halfway between 1 and the next double, spelled out: a tie, which goes to the even 1.
  const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(ParseNumber(halfway, c), 1.0);
  // A non-zero digit far past the kept digits still tips the tie upwards.
  EXPECT_EQ(ParseNumber(halfway + std::string(2000, '0') + "1", c), std::nextafter(1.0, 2.0));
  // This is 1e-2001, far below half the smallest subnormal, so it rounds to zero and is not
  // refused.
  EXPECT_EQ(ParseNumber("0." + std::string(2000, '0') + "1", c), 0.0);
  EXPECT_EQ(ParseNumber(std::string(2000, '9'), c), kInf);
  // The digits alone stand for 1e1000, past the range of doubles. The exponent has to be combined
  // with their position before the range matters: 1000 - 1000 leaves 1. The next line is the
  // mirror case, 5e-1001 times 1e1001.
  EXPECT_EQ(ParseNumber("1" + std::string(1000, '0') + "e-1000", c), 1.0);
  EXPECT_EQ(ParseNumber("0." + std::string(1000, '0') + "5e1001", c), 5.0);
}

// Every number the game saves reads back, in every culture, as the 15-digit value it was saved with.
TEST(ParseNumber, ReadsBackWhatTheFormatsWriteInEveryCulture) {
  const double values[] = {0,
                           1,
                           -1,
                           1234.5,
                           0.1,
                           0.1 + 0.2,
                           1e20,
                           1e15,
                           1e-5,
                           0.0001,
                           1234567.8,
                           -2.5e300,
                           1.2345678901234567e18,
                           0.3295621231654795,
                           123456.789,
                           kTiny,
                           -kMax,
                           kInf,
                           -kInf};
  const float floats[] = {0.1f, 3.14159274f, 12345678.0f, 1e-10f, -0.3f};
  // Goes through the built-in list itself, so a culture added there is covered without a change
  // here, including a separator that ParseNumber might not accept.
  for (const Culture& culture : Culture::BuiltIn()) {
    SCOPED_TRACE(culture.name);
    for (double value : values) {
      const NumberText text = FormatGeneral(value, culture);
      // Compares with the 15-digit value and not the original: 0.1 + 0.2 is written as 0.3 and
      // must read as 0.3. For -kMax the expected value is itself -infinity, since its 15 digits
      // are past the range. Infinities have no digits and are compared as they are.
      const double expected = std::isfinite(value) ? DecimalDigits::FromDouble(value).ToDouble() : value;
      EXPECT_EQ(ParseNumber(text, culture), expected) << text.View();
    }
    for (float value : floats) {
      const NumberText text = FormatGeneral(value, culture);
      const std::optional<double> read = ParseNumber(text, culture);
      // Ends the test before *read could dereference an empty optional.
      ASSERT_TRUE(read.has_value()) << text.View();
      // Seven digits do not always bring back the same float (3.14159274f prints 3.141593).
      EXPECT_EQ(*read, DecimalDigits::FromFloat(value).ToDouble()) << text.View();
    }
    EXPECT_TRUE(std::isnan(ParseNumber(FormatGeneral(std::nan(""), culture), culture).value()));
    // Grouped texts with decimals read back too (a single group alone would read as decimals).
    const NumberText grouped = FormatNumber(-1234567.25, NumberPattern::GroupedOneDecimal, culture);
    // The format keeps one decimal and takes the tie away from zero, so -1234567.25 comes back as
    // -1234567.3.
    EXPECT_EQ(ParseNumber(grouped, culture), -1234567.3) << grouped.View();
  }
}

TEST(ParseInvariant, ReadsLikeAStrictInvariantParse) {
  // A comma after the first integer digit is skipped, so "1234,5" gives 12345, but one in front of
  // the digits or in the fraction is refused. U+00A0 and U+221E, which ParseNumber takes, are
  // refused here.
  const ParseCase cases[] = {
      {"1234.5", "", 1234.5},
      {" 1234.5 ", "", 1234.5},
      {"\t-1.5e3\n", "", -1500},
      {"+.5", "", 0.5},
      {"5.", "", 5},
      {"1,234.5", "", 1234.5},
      {"1,2,3", "", 123},  // groups are not checked for size
      {"1,,000", "", 1000},
      {"1234,5", "", 12345},  // ',' is a group separator here, never the decimal one
      {"1E-05", "", 1e-5},
      {"1e+20", "", 1e20},
      {"-0", "", -0.0},
      {"Infinity", "", kInf},
      {"-INFINITY", "", -kInf},
      {"1e400", "", kInf},
      {"", "", std::nullopt},
      {" ", "", std::nullopt},
      {".", "", std::nullopt},
      {"+", "", std::nullopt},
      {",5", "", std::nullopt},
      {"1.5,3", "", std::nullopt},
      {"1.2.3", "", std::nullopt},
      {"1 000", "", std::nullopt},
      {"\u00A01", "", std::nullopt},
      {"1e", "", std::nullopt},
      {"1e+", "", std::nullopt},
      {"1e5x", "", std::nullopt},
      {"0x1p3", "", std::nullopt},
      {"\u221E", "", std::nullopt},
      {"--1", "", std::nullopt},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> value = ParseInvariant(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
      EXPECT_EQ(*value, *c.value);
      EXPECT_EQ(std::signbit(*value), std::signbit(*c.value));
    }
  }
  EXPECT_TRUE(std::isnan(ParseInvariant("NaN").value()));
}

TEST(ParseInt32, ReadsSignAndDigitsWithinRange) {
  struct Case {
    std::string_view text;
    std::optional<int32_t> value;
  };
  // Leading zeros do not count towards the range, so 24 digits can still give 12. One past either
  // limit is refused and not clamped. The 23 nines would overflow even 64 bits, so the reader has
  // to cap its running total while it goes on checking for digits.
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {" -42 ", -42},
      {"+7", 7},
      {"\t5\n", 5},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"000000000000000000000012", 12},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"1,000", std::nullopt},
      {"1 000", std::nullopt},
      {"0x10", std::nullopt},
      {"\u0661", std::nullopt},
  };
  // The optionals are compared whole: two empty ones are equal, and an integer has no signed zero
  // or NaN to check apart.
  for (const Case& c : cases) EXPECT_EQ(ParseInt32(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace engine
