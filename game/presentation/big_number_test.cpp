#include "game/presentation/big_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/text/culture.h"
#include "engine/text/number_format.h"

namespace game {
namespace {

TEST(ChangeNumber, ShortensToFourDigitsAndASuffix) {
  const engine::Culture& en = engine::Culture::FromName("en-US");
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"0", "0"},          {"5", "5"},          {"999", "999"},       {"1000", "1K"},
      {"1050", "1.1K"},    {"1250", "1.3K"},    {"12345", "12.3K"},   {"999949", "999.9K"},
      {"999950", "1000K"}, {"1000000", "1M"},   {"1000000000", "1B"}, {"1000000000000", "1T"},
      {"1E+15", "1aa"},    {"2.5E+16", "25aa"}, {"1E+18", "1ab"},     {"1E+90", "1az"},
      {"1E+93", "1ba"},    {"-5000", "-5000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangeNumber(c.in, en), c.out) << c.in;
}

TEST(ChangeNumber, ValuesAreRenderedWholeFirst) {
  const engine::Culture& en = engine::Culture::FromName("en-US");
  EXPECT_EQ(ChangeNumber(std::numeric_limits<double>::max(), en), "179.8dt");
  EXPECT_EQ(ChangeNumber(1e15, en), "1aa");
  EXPECT_EQ(ChangeNumber(999.5, en), "1K");  // "{0:#0}" rounds half away from zero first
  EXPECT_EQ(ChangeNumber(-0.4, en), "0");
}

// The value form skips the text round trip; it must give what rendering "{0:#0}" and reading it back
// gives, ties and near-ties of the 15-digit value included.
TEST(ChangeNumber, ValueFormAgreesWithTheTextForm) {
  const engine::Culture& en = engine::Culture::FromName("en-US");
  const double values[] = {0.5, 1.5, 2.5, 0.49999999999999994, 999.5, 999949.5, 999950.49, -2.5, 1234.4999,
                           12345678901234.46, 123456789012345.5, 4.5e14, 7.77e15, 1e300, -999.5, 0.0,
                           // From 10^15 on the text keeps 15 digits: these read back a unit further or
                           // round their shown decimal the other way.
                           999999999999999872.0, 999999999999999744.0, 999950000000000128.0,
                           1000000000000000128.0, 999999999999998976.0, 123449999999999984.0,
                           999999999999999983222784.0, -999999999999999872.0, 1.7976931348623157e308};
  for (double v : values) {
    const std::string text(engine::FormatNumber(v, engine::NumberPattern::WholeNumber, en).View());
    EXPECT_EQ(ChangeNumber(v, en), ChangeNumber(text, en)) << v << " as " << text;
  }
}

// Around every unit boundary and every tie of the shown decimal, for the huge values where the text
// keeps fewer digits than the double: value and text give the same display.
TEST(ChangeNumber, ValueFormAgreesWithTheTextFormAroundEveryBoundary) {
  const engine::Culture& en = engine::Culture::FromName("en-US");
  int checked = 0;
  for (int unit = 5; unit <= 102; ++unit) {
    for (double lead : {1.0, 999.95, 1000.0, 123.45, 1.05, 999.99999999999}) {
      double v = lead * std::pow(10.0, 3 * unit - 3 * 1);
      if (!std::isfinite(v)) continue;
      for (int i = 0; i < 16; ++i) v = std::nextafter(v, 0.0);
      for (int step = 0; step < 32 && std::isfinite(v); ++step, v = std::nextafter(v, HUGE_VAL)) {
        const std::string text(engine::FormatNumber(v, engine::NumberPattern::WholeNumber, en).View());
        ASSERT_EQ(ChangeNumber(v, en), ChangeNumber(text, en)) << v << " as " << text;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 10000);
}

TEST(ChangeNumber, AValueJustUnderAUnitReadsAsTheNextUnitAsItsTextDoes) {
  const engine::Culture& en = engine::Culture::FromName("en-US");
  EXPECT_EQ(ChangeNumber(999999999999999872.0, en), "1ab");
  // What the callers pass for it: "{0:#0}" keeps 15 digits.
  EXPECT_EQ(engine::FormatNumber(999999999999999872.0, engine::NumberPattern::WholeNumber, en).View(),
            "1000000000000000000");
  EXPECT_EQ(ChangeNumber("1000000000000000000", en), "1ab");
}

// The display takes a shortcut past the full decimal format wherever it cannot differ from it; across
// values of every size, ties and near-ties included, it agrees with the format in every culture.
TEST(ChangeNumber, AgreesWithTheFullFormatForEveryKindOfValue) {
  std::mt19937_64 random(13);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(0, 40);
  for (const char* name : {"en-US", "de-DE", "fr-FR"}) {
    const engine::Culture culture = engine::Culture::FromName(name);
    const auto expected = [&](double value) {
      // The rule with the engine's format: whole number (from 10^15 on, as its 15-digit text reads
      // back), unit chosen before rounding, "0.#".
      double x = engine::RoundHalfAwayFromZero(value);
      if (std::abs(value) >= 1e15) {
        const engine::NumberText text =
            engine::FormatNumber(value, engine::NumberPattern::WholeNumber, culture);
        x = engine::ParseNumber(text.View(), culture).value_or(0.0);
      }
      size_t unit = 0;
      while (x >= 1000 && unit < kEnglishUnitCount - 1) {
        ++unit;
        x /= 1000.0;
      }
      return std::string(engine::FormatNumber(x, engine::NumberPattern::UpToOneDecimal, culture).View()) +
             std::string(EnglishUnit(unit));
    };
    std::vector<double> values = {
        0,    1,     999,   1000, 1049,   1050,    1051,      999949, 999950,           999951,
        1250, 12345, -5000, -1,   1.45e6, 2.675e9, 9.9995e11, 1e15,   123456789012345.0};
    for (int i = 0; i < 5000; ++i) {
      const double value = std::round(mantissa(random) * std::pow(10.0, exponent(random)));
      values.push_back(value);
      // Ties of the shortened value: a whole number of tenths and a half, and its neighbours.
      const double tie = (std::floor(mantissa(random) * 100) + 0.05) * std::pow(1000.0, 1 + i % 4);
      values.push_back(std::round(tie));
      values.push_back(std::nextafter(std::round(tie), 0.0));
    }
    for (double value : values) {
      SCOPED_TRACE(value);
      ASSERT_EQ(ChangeNumber(value, culture), expected(value)) << name;
    }
  }
}

TEST(ChangeNumber, UsesThePlayersDecimalSeparator) {
  EXPECT_EQ(ChangeNumber("1500", engine::Culture::FromName("de-DE")), "1,5K");
  EXPECT_EQ(ChangeNumber(1500.0, engine::Culture::FromName("fr-FR")), "1,5K");
}

TEST(ChangeNumber, SuffixListHasEveryPairInOrder) {
  EXPECT_EQ(EnglishUnit(0), "");
  EXPECT_EQ(EnglishUnit(4), "T");
  EXPECT_EQ(EnglishUnit(5), "aa");
  EXPECT_EQ(EnglishUnit(30), "az");
  EXPECT_EQ(EnglishUnit(31), "ba");
  EXPECT_EQ(EnglishUnit(680), "zz");
  EXPECT_EQ(EnglishUnit(681), "");
}

}  // namespace
}  // namespace game
