/*
 * Checks how doubles and floats become text in the general, pattern and scientific formats, how
 * the returned NumberText holds that text, and how the two rounding helpers treat ties. The tables
 * pair an input with its expected result, and the loop below a table puts the value, culture or
 * pattern into the failure message so that the row can be found. The expected texts rest on two
 * steps: a value is first reduced to 15 significant digits, or 7 for a float, and a pattern then
 * rounds those decimal digits half away from zero. Ties are therefore judged on the decimal digits
 * and not on the binary value. RoundHalfAwayFromZero follows the same rule for fractions, while
 * RoundHalfEven works on the binary value itself.
 */
#include "engine/text/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace engine {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();
// The smallest positive subnormal, far below DBL_MIN, which is the smallest normal double. The
// general table has both, since a subnormal holds fewer significant bits.
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Appends whole pieces, so the piece may be a multi-byte separator with its digits, which the fill
// constructor of std::string cannot repeat. A count of zero or less gives an empty string.
std::string Repeat(std::string_view text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

// The largest double: its 15 digits, then 294 zeros.
const std::string kMaxWhole = "179769313486232" + std::string(294, '0');
// The 309 digits make 103 groups of three: five are written out and 98 come from Repeat (98 * 3 =
// 294 zeros). That leaves 102 separators, the number the buffer test counts with.
const std::string kMaxGrouped = "179,769,313,486,232" + Repeat(",000", 98);

struct GeneralCase {
  double value;
  std::string_view text;
};

// Plain notation runs from 0.0001 up to 15 integer digits; outside that range the text takes an
// exponent of at least two digits. The choice is made after rounding: 999999999999999.5 has 16
// digits, rounds up to 1000000000000000 and so prints as 1E+15. Trailing zeros are dropped, which
// is why 0.3295621231654795 becomes 0.329562123165480 and then loses its last digit.
TEST(FormatGeneral, PrintsFifteenSignificantDigitsInTheInvariantCulture) {
  const GeneralCase cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-1, "-1"},
      {1234.5, "1234.5"},
      {-1234.5, "-1234.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {123.456, "123.456"},
      {1e14, "100000000000000"},
      {123456789012345, "123456789012345"},
      {1e15, "1E+15"},
      {1234567890123456, "1.23456789012346E+15"},
      {1234567890123445, "1.23456789012345E+15"},  // an exact tie rounds away from zero
      {999999999999999.5, "1E+15"},
      {1.2345678901234567e18, "1.23456789012346E+18"},
      {1e20, "1E+20"},
      {1e100, "1E+100"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {1e-5, "1E-05"},
      {-1e-5, "-1E-05"},
      {1.5e-7, "1.5E-07"},
      {1e-100, "1E-100"},
      {0.3295621231654795, "0.32956212316548"},
      {kMax, "1.79769313486232E+308"},
      {-kMax, "-1.79769313486232E+308"},
      {DBL_MIN, "2.2250738585072E-308"},
      {kTiny, "4.94065645841247E-324"},
      {-kTiny, "-4.94065645841247E-324"},
      {std::nan(""), "NaN"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
  };
  for (const GeneralCase& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value, Culture::Invariant()).View(), c.text) << c.value;
  }
}

// The separator also has to change inside an exponent text, while 1E+20 has no fraction and so
// shows none. The Japanese row keeps the point, so a comma for all cultures but English would
// fail.
TEST(FormatGeneral, UsesTheCulturesDecimalSeparatorAndNoGroups) {
  const Culture german = Culture::FromName("de-DE");
  EXPECT_EQ(FormatGeneral(1234.5, german).View(), "1234,5");
  EXPECT_EQ(FormatGeneral(1234567.5, german).View(), "1234567,5");
  EXPECT_EQ(FormatGeneral(0.0001, german).View(), "0,0001");
  EXPECT_EQ(FormatGeneral(1.2345678901234567e18, german).View(), "1,23456789012346E+18");
  EXPECT_EQ(FormatGeneral(1e20, german).View(), "1E+20");
  EXPECT_EQ(FormatGeneral(1234.5, Culture::FromName("fr-FR")).View(), "1234,5");
  EXPECT_EQ(FormatGeneral(1234.5, Culture::FromName("ja-JP")).View(), "1234.5");
}

TEST(FormatGeneral, FloatsPrintSevenSignificantDigits) {
  struct FloatCase {
    // Has to stay a float so that the call below formats it with seven digits. Widened to a
    // double, 0.1f would print as 0.100000001490116.
    float value;
    std::string_view text;
  };
  // The rows 1234567.5f and 1234568.5f are both exact ties and go up to 1234568 and 1234569;
  // rounding half to even would give 1234568 for both. The exponent form starts at eight integer
  // digits here, so 1e7f already prints as 1E+07.
  const FloatCase cases[] = {
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {1.1f, "1.1"},
      {-0.0f, "0"},
      {100.5f, "100.5"},
      {3.14159274f, "3.141593"},
      {1234567.0f, "1234567"},
      {1234567.5f, "1234568"},
      {1234568.5f, "1234569"},
      {12345678.0f, "1.234568E+07"},
      {1e7f, "1E+07"},
      {16777216.0f, "1.677722E+07"},
      {0.0001f, "0.0001"},
      {1e-5f, "1E-05"},
      {1e-10f, "1E-10"},
      {FLT_MAX, "3.402823E+38"},
      {-FLT_MAX, "-3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value, Culture::Invariant()).View(), c.text) << c.value;
  }
  EXPECT_EQ(FormatGeneral(0.1f, Culture::FromName("de-DE")).View(), "0,1");
}

// Owns its text, unlike GeneralCase, because some rows are built by concatenation, such as
// kMaxWhole + ".0". A view of that temporary would dangle once the table is initialised.
struct PatternCase {
  double value;
  NumberPattern pattern;
  std::string text;
};

// Two roundings follow one another. 1.005 is stored slightly below its decimal value, its 15
// digits are 1.00500000000000, and the 5 in the third decimal then rounds up to 1.01. Rounding the
// binary value directly would give 1.00.
TEST(FormatNumber, PatternsRoundTheFifteenDigitValueHalfAwayFromZero) {
  using P = NumberPattern;
  // The sign is settled after rounding: -0.005 becomes -0.01 and keeps its minus, while -0.004
  // becomes 0.00 and loses it. Grouping also comes after rounding, since 999.95 carries into a
  // fourth integer digit and needs a separator that the input did not.
  const PatternCase cases[] = {
      {1234.5, P::WholeNumber, "1235"},
      {1234.4, P::WholeNumber, "1234"},
      {0.5, P::WholeNumber, "1"},
      {2.5, P::WholeNumber, "3"},
      {-2.5, P::WholeNumber, "-3"},
      {-0.4, P::WholeNumber, "0"},
      {-0.0, P::WholeNumber, "0"},
      {0.49999999999999994, P::WholeNumber, "1"},  // its 15 digits are 0.5
      {1e20, P::WholeNumber, "100000000000000000000"},
      {1.2345678901234567e18, P::WholeNumber, "1234567890123460000"},

      {1.25, P::UpToOneDecimal, "1.3"},
      {-1.25, P::UpToOneDecimal, "-1.3"},
      {1.45, P::UpToOneDecimal, "1.5"},  // binary 1.4499999...
      {2, P::UpToOneDecimal, "2"},
      {1.96, P::UpToOneDecimal, "2"},
      {1.04, P::UpToOneDecimal, "1"},
      {0.05, P::UpToOneDecimal, "0.1"},
      {0.04, P::UpToOneDecimal, "0"},
      {-0.04, P::UpToOneDecimal, "0"},

      {2, P::OneDecimal, "2.0"},
      {0, P::OneDecimal, "0.0"},
      {0.05, P::OneDecimal, "0.1"},
      {9.96, P::OneDecimal, "10.0"},
      {-0.04, P::OneDecimal, "0.0"},
      {123.45, P::OneDecimal, "123.5"},

      {1.005, P::TwoDecimals, "1.01"},  // binary 1.00499999...
      {2.675, P::TwoDecimals, "2.68"},
      {2, P::TwoDecimals, "2.00"},
      {0.125, P::TwoDecimals, "0.13"},
      {0.05, P::TwoDecimals, "0.05"},
      {0.001, P::TwoDecimals, "0.00"},
      {-0.005, P::TwoDecimals, "-0.01"},
      {-0.004, P::TwoDecimals, "0.00"},
      {1e-10, P::TwoDecimals, "0.00"},

      {1234567.25, P::GroupedOneDecimal, "1,234,567.3"},
      {-1234.56, P::GroupedOneDecimal, "-1,234.6"},
      {999.95, P::GroupedOneDecimal, "1,000.0"},
      {1000, P::GroupedOneDecimal, "1,000.0"},
      {123, P::GroupedOneDecimal, "123.0"},
      {0, P::GroupedOneDecimal, "0.0"},

      {1234567, P::GroupedWholeNumber, "1,234,567"},
      {-1234567.5, P::GroupedWholeNumber, "-1,234,568"},
      {999, P::GroupedWholeNumber, "999"},
      {999.5, P::GroupedWholeNumber, "1,000"},
      {100, P::GroupedWholeNumber, "100"},
      {0.3, P::GroupedWholeNumber, "0"},
      {1e20, P::GroupedWholeNumber, "100,000,000,000,000,000,000"},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.pattern, Culture::FromName("en-US")).View(), c.text)
        << c.value << " pattern " << static_cast<int>(c.pattern);
  }
}

TEST(FormatNumber, UsesTheCulturesSeparators) {
  struct CultureCase {
    std::string_view culture;
    std::string_view grouped;
    std::string_view upToOne;
  };
  const CultureCase cases[] = {
      {"en-US", "1,234,567.3", "1.3"},           {"de-DE", "1.234.567,3", "1,3"},
      {"fr-FR", "1\u202F234\u202F567,3", "1,3"}, {"ru-RU", "1\u00A0234\u00A0567,3", "1,3"},
      {"de-CH", "1\u2019234\u2019567.3", "1.3"}, {"pt-BR", "1.234.567,3", "1,3"},
      {"ko-KR", "1,234,567.3", "1.3"},
  };
  for (const CultureCase& c : cases) {
    const Culture culture = Culture::FromName(c.culture);
    EXPECT_EQ(FormatNumber(1234567.25, NumberPattern::GroupedOneDecimal, culture).View(), c.grouped)
        << c.culture;
    EXPECT_EQ(FormatNumber(1.25, NumberPattern::UpToOneDecimal, culture).View(), c.upToOne) << c.culture;
  }
}

TEST(FormatNumber, FloatsAreReducedToSevenDigitsFirst) {
  const Culture& invariant = Culture::Invariant();
  EXPECT_EQ(FormatNumber(0.1f, NumberPattern::TwoDecimals, invariant).View(), "0.10");
  EXPECT_EQ(FormatNumber(1.005f, NumberPattern::TwoDecimals, invariant).View(), "1.01");   // 1.00499999523
  EXPECT_EQ(FormatNumber(0.45f, NumberPattern::UpToOneDecimal, invariant).View(), "0.5");  // 0.44999998808
  EXPECT_EQ(FormatNumber(2.5f, NumberPattern::WholeNumber, invariant).View(), "3");
  // The integer part uses up all seven digits, so the .25 is gone before the pattern is applied.
  // The same number as a double prints 1,234,567.3 in the tables above.
  EXPECT_EQ(FormatNumber(-1234567.25f, NumberPattern::GroupedOneDecimal, invariant).View(), "-1,234,567.0");
  // Seven digits and 32 zeros make the 39 integer digits of 3.402823E+38.
  EXPECT_EQ(FormatNumber(FLT_MAX, NumberPattern::WholeNumber, invariant).View(),
            "3402823" + std::string(32, '0'));
}

// Each format at both ends of the range of doubles, with the sign.
TEST(FormatNumber, LargestDoubleAndSmallestSubnormalInEveryFormat) {
  using P = NumberPattern;
  const Culture& c = Culture::Invariant();
  const PatternCase cases[] = {
      {kMax, P::WholeNumber, kMaxWhole},
      {kMax, P::UpToOneDecimal, kMaxWhole},
      {kMax, P::OneDecimal, kMaxWhole + ".0"},
      {kMax, P::TwoDecimals, kMaxWhole + ".00"},
      {kMax, P::GroupedOneDecimal, kMaxGrouped + ".0"},
      {kMax, P::GroupedWholeNumber, kMaxGrouped},
      {kTiny, P::WholeNumber, "0"},
      {kTiny, P::UpToOneDecimal, "0"},
      {kTiny, P::OneDecimal, "0.0"},
      {kTiny, P::TwoDecimals, "0.00"},
      {kTiny, P::GroupedOneDecimal, "0.0"},
      {kTiny, P::GroupedWholeNumber, "0"},
  };
  for (const PatternCase& p : cases) {
    // Covers both checks below, so a failure names its pattern for the positive and the negated
    // value alike.
    SCOPED_TRACE(static_cast<int>(p.pattern));
    EXPECT_EQ(FormatNumber(p.value, p.pattern, c).View(), p.text);
    // Negating kMax adds a minus to the row's text. Negating kTiny changes nothing, because it
    // rounds to zero in these patterns and a zero prints without a sign.
    EXPECT_EQ(FormatNumber(-p.value, p.pattern, c).View(), p.value == kMax ? "-" + p.text : p.text);
  }
  // Rounded to 15 digits, this text lies just above the largest double, so reading it back gives
  // infinity, as the parser's tests expect.
  EXPECT_EQ(FormatGeneral(kMax, c).View(), "1.79769313486232E+308");
  EXPECT_EQ(FormatGeneral(kTiny, c).View(), "4.94065645841247E-324");
  EXPECT_EQ(FormatScientific(kMax).View(), "1.798E+308");
  EXPECT_EQ(FormatScientific(-kTiny).View(), "-4.941E-324");
}

TEST(FormatNumber, TheBufferHoldsTheLongestTextWithTheWidestSeparators) {
  // One four-byte UTF-8 code point each, the widest a separator may be.
  const Culture wide{"xx", "\U0001F539", "\U0001F538"};
  const NumberText text = FormatNumber(-kMax, NumberPattern::GroupedOneDecimal, wide);
  // A \U escape takes exactly eight hex digits, so the digits right after a separator are not
  // drawn into it.
  std::string expected = "-179\U0001F538769\U0001F538313\U0001F538486\U0001F538232" +
                         Repeat("\U0001F538000", 98) + "\U0001F5390";
  EXPECT_EQ(text.View(), expected);
  // Sign, 309 digits, 102 group separators of four bytes, a four-byte decimal separator and one
  // decimal: 1 + 309 + 408 + 4 + 1 = 723 bytes. TwoDecimals has a digit more but no groups, so it
  // stays far shorter.
  EXPECT_EQ(text.size(), 1u + 309u + 102u * 4u + 4u + 1u);
  // size() leaves out the terminator, so the buffer needs one byte beyond the 723.
  EXPECT_EQ(text.c_str()[text.size()], '\0');
}

TEST(FormatNumber, SeparatorsThatDoNotFitFallBackToTheInvariantOnes) {
  // The group separator here is eight bytes long, twice the widest that the buffer is sized for,
  // so the invariant comma takes its place.
  const Culture odd{"xx", "", "--------"};
  EXPECT_EQ(FormatNumber(1234.5, NumberPattern::GroupedOneDecimal, odd).View(), "1,234.5");
  EXPECT_EQ(FormatGeneral(1234.5, odd).View(), "1234.5");
  const Culture noGroups{"xx", ",", ""};
  EXPECT_EQ(FormatNumber(1234567.0, NumberPattern::GroupedWholeNumber, noGroups).View(), "1234567");
}

TEST(FormatNumber, NonFiniteValuesPrintTheirWordsInEveryFormat) {
  // The patterns are listed by hand, so a new one has to be added here to be covered.
  for (NumberPattern pattern :
       {NumberPattern::WholeNumber, NumberPattern::UpToOneDecimal, NumberPattern::OneDecimal,
        NumberPattern::TwoDecimals, NumberPattern::GroupedOneDecimal, NumberPattern::GroupedWholeNumber}) {
    const Culture& c = Culture::Invariant();
    EXPECT_EQ(FormatNumber(std::nan(""), pattern, c).View(), "NaN");
    EXPECT_EQ(FormatNumber(kInf, pattern, c).View(), "Infinity");
    // A float on purpose, so that the float path meets a non-finite value as well as the double
    // path.
    EXPECT_EQ(FormatNumber(-std::numeric_limits<float>::infinity(), pattern, c).View(), "-Infinity");
  }
  EXPECT_EQ(FormatScientific(std::nan("")).View(), "NaN");
  EXPECT_EQ(FormatScientific(-kInf).View(), "-Infinity");
}

// The mantissa keeps its trailing zeros and the exponent has a sign and three digits, so finite
// texts differ in length only by a minus. A carry moves the exponent: 9.9995 rounds to 10.000 and
// is written 1.000E+001.
TEST(FormatScientific, FourSignificantDigitsAndAThreeDigitExponent) {
  const GeneralCase cases[] = {
      {1234.5, "1.235E+003"},
      {0, "0.000E+000"},
      {-0.0, "0.000E+000"},
      {1, "1.000E+000"},
      {1e-5, "1.000E-005"},
      {0.00012345, "1.235E-004"},  // binary 1.2344999...e-4: half away on the 15
                                   // digits
      {9.9995, "1.000E+001"},
      {123456789, "1.235E+008"},
      {-2.5e300, "-2.500E+300"},
      {1e20, "1.000E+020"},
  };
  for (const GeneralCase& c : cases) EXPECT_EQ(FormatScientific(c.value).View(), c.text) << c.value;
}

// Sends one text through copy construction and then copy assignment, and reads the last copy as a
// view, a C string, a std::string and in a direct comparison.
TEST(NumberText, CopiesKeepTheText) {
  NumberText text = FormatNumber(1234567.0, NumberPattern::GroupedWholeNumber, Culture::Invariant());
  NumberText copy = text;
  NumberText assigned;
  assigned = copy;
  EXPECT_EQ(assigned.View(), "1,234,567");
  EXPECT_STREQ(assigned.c_str(), "1,234,567");
  EXPECT_EQ(assigned.ToString(), std::string("1,234,567"));
  EXPECT_TRUE(assigned == "1,234,567");
  EXPECT_TRUE(NumberText().empty());
  EXPECT_STREQ(NumberText().c_str(), "");
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    double rounded;
  };
  // 4503599627370495.5 is 2^52 - 0.5, in the last range where doubles still have halves. From 2^52
  // on they are whole and must come back unchanged: adding 0.5 to 4503599627370497 would itself
  // round to 4503599627370498.
  const Case cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {-0.5, -0.0},
      {2.4999999999999996, 2},
      {2.5000000000000004, 3},
      {0.49999999999999994, 0},  // adding 0.5 first would give 1
      {4503599627370495.5, 4503599627370496},
      {4503599627370497.0, 4503599627370497.0},
      {1e300, 1e300},
      {-7, -7},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
  EXPECT_EQ(RoundHalfEven(-kInf), -kInf);
  // The table cannot show this, because -0.0 == 0.0 holds and EXPECT_EQ accepts either zero.
  EXPECT_TRUE(std::signbit(RoundHalfEven(-0.4)));
}

TEST(RoundHalfAwayFromZero, RoundsTheValueTheFormatsShow) {
  struct Case {
    double value;
    int decimals;
    double rounded;
  };
  // A negative count of decimals acts as 0, so 1.25 with -3 gives 1 and is not rounded to
  // thousands.
  const Case cases[] = {
      {0.5, 0, 1},
      {2.5, 0, 3},
      {-2.5, 0, -3},
      {1.005, 2, 1.01},
      {2.675, 2, 2.68},
      {1.45, 1, 1.5},
      {0.49999999999999994, 0, 1},
      {0.1 + 0.2, 2, 0.3},
      {-0.004, 2, 0},
      {1.25, -3, 1},
      {1.2345678901234567e18, 0, 1.2345678901234567e18},  // whole: kept past its 15th digit
      {1234567890123456.0, 2, 1234567890123456.0},
  };
  // The comparison is exact: the result has to be the very double that the literal 1.01 gives, so
  // scaling by 100 and back must not leave it one step off.
  for (const Case& c : cases) EXPECT_EQ(RoundHalfAwayFromZero(c.value, c.decimals), c.rounded) << c.value;
  EXPECT_TRUE(std::isnan(RoundHalfAwayFromZero(std::nan(""), 1)));
  EXPECT_EQ(RoundHalfAwayFromZero(kInf, 2), kInf);
}

}  // namespace
}  // namespace engine
