/*
 * Checks the decimal digits, scale and sign that DecimalDigits derives from doubles and floats,
 * then its rounding and the way back to a double. The tables mix magnitudes that the integer
 * arithmetic handles with extremes such as the largest and smallest values, which go through the
 * library's text, so both paths must agree on one format. Rounding tests start from digits already
 * reduced to 15, because that is where the class rounds.
 */
#include "engine/text/decimal_digits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

// An expected result read as 0.digits x 10^scale, without trailing zeros: 1234.5 is "12345" with
// scale 4.
struct DigitsCase {
  double value;
  std::string digits;
  int scale;
};

TEST(DecimalDigits, DoublesKeepFifteenCorrectlyRoundedDigitsWithTiesAwayFromZero) {
  const DigitsCase cases[] = {
      {1234.5, "12345", 4},
      {0.1, "1", 0},
      {0.1 + 0.2, "3", 0},  // 0.30000000000000004
      {1e20, "1", 21},
      {1.2345678901234567e18, "123456789012346", 19},
      // Exact ties at the 16th digit go away from zero (half to even would keep ...344).
      {1234567890123445.0, "123456789012345", 16},
      {1234567890123455.0, "123456789012346", 16},
      {999999999999999.5, "1", 16},
      // Shortest texts ending in 5 that are not ties: the exact value decides the direction.
      {0.3295621231654795, "32956212316548", 0},   // exact value just above ...795
      {0.8626903632435095, "862690363243509", 0},  // exact value just below ...095
      {9.999999999999999e22, "1", 24},
      {0.49999999999999994, "5", 0},
      {std::numeric_limits<double>::max(), "179769313486232", 309},
      {std::numeric_limits<double>::denorm_min(), "494065645841247", -323},
      {DBL_MIN, "22250738585072", -307},
  };
  for (const DigitsCase& c : cases) {
    SCOPED_TRACE(c.value);
    // The sign is split off before the digits are computed, so both signs must give the same
    // digits and scale.
    for (double sign : {1.0, -1.0}) {
      const DecimalDigits digits = DecimalDigits::FromDouble(sign * c.value);
      EXPECT_EQ(digits.digits(), c.digits);
      EXPECT_EQ(digits.scale(), c.scale);
      EXPECT_EQ(digits.negative(), sign < 0);
    }
  }
}

TEST(DecimalDigits, FloatsKeepSevenDigitsOfTheFloatItself) {
  struct FloatCase {
    float value;
    std::string digits;
    int scale;
  };
  // 1234567.5f rounds to 1234568 under half to even as well; only 1234568.5f tells the two tie
  // rules apart. FLT_MAX and denorm_min lie outside ReadBinary's range and exercise ReadText.
  const FloatCase cases[] = {
      {0.1f, "1", 0},
      {0.3f, "3", 0},
      {0.45f, "45", 0},  // 0.449999988...: 7 digits give 0.45, not 0.4499999880790
      {3.14159274f, "3141593", 1},
      {1234567.5f, "1234568", 7},
      {1234568.5f, "1234569", 7},  // an exact tie goes away from zero
      {16777215.0f, "1677722", 8},
      {FLT_MAX, "3402823", 39},
      {std::numeric_limits<float>::denorm_min(), "1401298", -44},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.value);
    const DecimalDigits digits = DecimalDigits::FromFloat(c.value);
    EXPECT_EQ(digits.digits(), c.digits);
    EXPECT_EQ(digits.scale(), c.scale);
  }
}

TEST(DecimalDigits, ZeroAndNonFiniteValuesHaveNoDigits) {
  for (double value : {0.0, -0.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_TRUE(DecimalDigits::FromDouble(value).IsZero()) << value;
  }
  // The sign is stored before the early return for zero, so -0.0 keeps it.
  EXPECT_TRUE(DecimalDigits::FromDouble(-0.0).negative());
  EXPECT_TRUE(DecimalDigits::FromFloat(0.0f).IsZero());
}

TEST(DecimalDigits, RoundingToDecimalsGoesHalfAwayFromZeroOnTheDigits) {
  struct RoundCase {
    double value;
    int decimals;
    std::string digits;
    int scale;
  };
  // Rounding keeps scale + decimals digits. For 9.96 that is 1 + 1 = 2; the dropped 6 carries
  // through both nines, leaving "1" with scale 2. For 0.05 it is -1 + 1 = 0, yet the dropped 5
  // still creates a digit; for 0.004 it is negative and the result is zero.
  const RoundCase cases[] = {
      {1.005, 2, "101", 1},  // the binary value is below 1.005; its 15 digits are not
      {2.5, 0, "3", 1},     {-2.5, 0, "3", 1},
      {0.05, 1, "1", 0},    {0.04, 1, "", 0},
      {0.004, 1, "", 0},    {9.96, 1, "1", 2},
      {0.6, 0, "1", 1},     {1234.5678, 6, "12345678", 4},  // nothing to drop
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.value);
    DecimalDigits digits = DecimalDigits::FromDouble(c.value);
    digits.RoundToDecimals(c.decimals);
    EXPECT_EQ(digits.digits(), c.digits);
    EXPECT_EQ(digits.scale(), c.scale);
  }
  // The carry runs through all four kept nines, so 9.9995 becomes 10.
  DecimalDigits digits = DecimalDigits::FromDouble(9.9995);
  digits.RoundToSignificant(4);
  EXPECT_EQ(digits.digits(), "1");
  EXPECT_EQ(digits.scale(), 2);
}

TEST(DecimalDigits, ToDoubleReadsTheDigitsBack) {
  EXPECT_EQ(DecimalDigits::FromDouble(1.2345678901234567e18).ToDouble(), 1.23456789012346e18);
  EXPECT_EQ(DecimalDigits::FromDouble(-0.1).ToDouble(), -0.1);
  EXPECT_EQ(DecimalDigits::FromDouble(std::numeric_limits<double>::denorm_min()).ToDouble(),
            std::numeric_limits<double>::denorm_min());
  // The largest double's 15 digits (1.79769313486232e308) lie past the range of a double.
  EXPECT_EQ(DecimalDigits::FromDouble(-std::numeric_limits<double>::max()).ToDouble(),
            -std::numeric_limits<double>::infinity());
  // Rounds 1005 to 101 in decimal, so the result is the double nearest to -1.01.
  DecimalDigits rounded = DecimalDigits::FromDouble(-1.005);
  rounded.RoundToDecimals(2);
  EXPECT_EQ(rounded.ToDouble(), -1.01);
}

}  // namespace
}  // namespace engine
