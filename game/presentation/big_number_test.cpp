#include "game/presentation/big_number.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/text/culture.h"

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
