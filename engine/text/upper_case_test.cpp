/*
 * Compares whole strings after upper-casing, one per script or language, then a string with
 * malformed bytes.
 */
#include "engine/text/upper_case.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UpperCase, EveryShippedScriptGoesToCapitalsAndCaselessOnesStay) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"victory", "VICTORY"},
      {"élan façade ñandú ç", "ÉLAN FAÇADE ÑANDÚ Ç"},
      {"ação œuvre ÿ", "AÇÃO ŒUVRE Ÿ"},
      {"победа ёж", "ПОБЕДА ЁЖ"},
      {"перемога ґанок їжак є", "ПЕРЕМОГА ҐАНОК ЇЖАК Є"},
      {"chiến thắng đường ơi ư", "CHIẾN THẮNG ĐƯỜNG ƠI Ư"},
      {"승리 勝利 かち 胜利", "승리 勝利 かち 胜利"},
      {"Straße", "STRAßE"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUpperCase(c.in), c.out) << c.in;
}

TEST(UpperCase, BrokenBytesAreKept) {
  // C3 announces a second byte, but ( is no continuation, and FF can't start a sequence; the
  // letters before them still change.
  const std::string broken = "ab\xC3(\xFF";
  EXPECT_EQ(ToUpperCase(broken), "AB\xC3(\xFF");
}

}  // namespace
}  // namespace engine
