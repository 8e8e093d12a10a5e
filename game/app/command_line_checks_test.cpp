/*
 * Pins down which values the command-line checks accept and refuse, with values on both sides of
 * the limits.
 */
#include "game/app/command_line_checks.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(CommandLineChecksTest, CulturesTheFormatsKnowPassOthersAreNamed) {
  for (const char* good :
       {"en-US", "de-DE", "de_CH.UTF-8", "ko-KR", "pt-BR", "fr", "de-XX", "invariant", "C"}) {
    EXPECT_EQ(CultureProblem(good), "") << good;
  }
  // The space in "en US" is not a separator, so the language looked up is "en us", which is not
  // listed.
  for (const char* bad : {"xx-YY", "klingon", "12-34", "", "en US"}) {
    const std::string problem = CultureProblem(bad);
    EXPECT_NE(problem.find("not a culture the game knows"), std::string::npos) << bad << ": " << problem;
  }
}

TEST(CommandLineChecksTest, TimeZoneOffsetsStayWithinTheWorldsClocks) {
  for (int good : {0, 60, -720, 840, 330, -210}) EXPECT_EQ(TzOffsetProblem(good), "") << good;
  // -721 and 841 lie one minute outside the accepted range, whose ends -720 and 840 pass above.
  for (int bad : {-721, 841, 99999, -99999}) EXPECT_NE(TzOffsetProblem(bad), "") << bad;
}

TEST(CommandLineChecksTest, SeedsAreDecimalWholeNumbersThatFitSixtyFourBits) {
  EXPECT_EQ(ParseSeed("0"), 0u);
  EXPECT_EQ(ParseSeed("24301"), 24301u);
  EXPECT_EQ(ParseSeed("18446744073709551615"), UINT64_MAX);
  for (const char* bad : {"-1", "18446744073709551616", "", "12a", " 5", "+5", "0x10"}) {
    EXPECT_FALSE(ParseSeed(bad)) << bad;
  }
}

}  // namespace
}  // namespace game
