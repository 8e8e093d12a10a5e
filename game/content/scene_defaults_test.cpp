// The scenes' start values: the shipped file loads, and a hand edit the fight could not play with is
// refused naming the file and the member.

#include "game/content/scene_defaults.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Only a label here: Parse does not open it, but has to repeat it in the error.
constexpr const char* kPath = "content/scene_defaults.json";

TEST(SceneDefaultsFile, TheShippedFileLoads) {
  std::string error;
  EXPECT_TRUE(SceneDefaults::Load(error)) << error;
}

// Covers both edges of the ranges: 10 seconds and 100 percent are accepted because the upper limit
// is inclusive, 0 is refused because the lower one is not. The value 1e39 is beyond a float yet
// must be reported as written. The deeply nested case is refused while parsing, before the
// settings are checked.
TEST(SceneDefaultsFile, ValuesOfTheWrongKindOrOutOfRangeAreRefusedByFileAndMember) {
  // Wraps the members into a whole file, so `"windUpDuration": 0` becomes `{"GameConfig":
  // {"windUpDuration": 0}}`.
  const auto config = [](const std::string& members) { return R"({"GameConfig": {)" + members + "}}"; };
  const struct {
    std::string text;
    std::string problem;  // empty: accepted
  } cases[] = {
      {config(R"("parryWindowDuration": 0.25, "parryStaminaPercentCost": 3, "windUpDuration": 0.5)"), ""},
      {config(R"("parryWindowDuration": 10, "parryStaminaPercentCost": 100)"), ""},
      {config(R"("parryWindowDuration": -0.25)"),
       R"("GameConfig.parryWindowDuration" is -0.25, but must be above 0 and at most 10)"},
      {config(R"("parryWindowDuration": 0)"), R"("GameConfig.parryWindowDuration" is 0)"},
      {config(R"("windUpDuration": 0)"), R"("GameConfig.windUpDuration" is 0)"},
      {config(R"("windUpDuration": 600)"), R"("GameConfig.windUpDuration" is 600)"},
      {config(R"("parryStaminaPercentCost": -3)"), R"("GameConfig.parryStaminaPercentCost" is -3)"},
      {config(R"("parryStaminaPercentCost": 0)"), R"("GameConfig.parryStaminaPercentCost" is 0)"},
      {config(R"("parryStaminaPercentCost": 150)"), R"("GameConfig.parryStaminaPercentCost" is 150)"},
      {config(R"("parryStaminaPercentCost": 1e39)"), R"("GameConfig.parryStaminaPercentCost" is 1e+39)"},
      {config(R"("windUpDuration": "0.5")"), R"("GameConfig.windUpDuration" has a value of the wrong kind)"},
      {config(R"("useBalancing": 1)"), R"("GameConfig.useBalancing" has a value of the wrong kind)"},
      {config(R"("windUpDuration": )" + std::string(100000, '[') + std::string(100000, ']')),
       R"("windUpDuration" is nested deeper than 64 levels)"},
  };
  for (const auto& c : cases) {
    // Cut short because the nested case is over 200,000 characters long.
    SCOPED_TRACE(c.text.substr(0, 120));
    std::string error;
    const auto defaults = SceneDefaults::Parse(c.text, kPath, error);
    if (c.problem.empty()) {
      EXPECT_TRUE(defaults) << error;
      continue;
    }
    EXPECT_FALSE(defaults);
    EXPECT_NE(error.find(kPath), std::string::npos) << error;
    // A substring match, so most cases state just the start of the message; the first refusal
    // spells out the limits as well.
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace game
