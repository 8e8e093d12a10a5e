/*
 * Checks that balancing texts are read strictly into a BalancingConfig and that the shipped file
 * describes a playable roster. The parsing cases hand literal texts to ParseConfig through Parse,
 * while the file cases call LoadConfig and so depend on the shared content directory. One case
 * points that directory at an empty folder and must put it back, because later cases load the
 * shipped file. The last two build a scene and look at the published Instance and at the captured
 * log.
 */
#include "game/combat/balancing_tool.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/content_directory.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/store/testing/temp_folder.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

// The folder in front makes this differ from BalancingTool::kFile, so an error built from that
// constant instead of the name passed in fails the search for kName.
constexpr std::string_view kName = "tuning/balancing.json";

std::optional<BalancingConfig> Parse(std::string_view text, std::string& error) {
  return BalancingTool::ParseConfig(text, kName, error);
}

TEST(BalancingConfigFile, EveryFieldIsOptionalAndOverridesOnlyItself) {
  std::string error;
  auto empty = Parse("{}", error);
  ASSERT_TRUE(empty) << error;
  // These are the built-in values, not the shipped ones: the shipped file carries 80 records, the
  // built-in list ten. Changing a default in BalancingConfig means changing it here.
  EXPECT_EQ(empty->opponentGoldRewardMultiplier, 4.2f);
  EXPECT_EQ(empty->opponentDatas.size(), 10u);

  // Also shows that a whole number such as 5 is accepted for a float field, and that "about" may
  // carry a note without being refused as an unknown field.
  auto tuned = Parse(R"({"about": "notes", "opponentGoldRewardMultiplier": 5, "hpRegenMultiplier": 0.02,
                         "opponentDatas": [{"id": 3, "attackWeight": 40}, {}]})",
                     error);
  ASSERT_TRUE(tuned) << error;
  EXPECT_EQ(tuned->opponentGoldRewardMultiplier, 5.0f);
  EXPECT_EQ(tuned->hpRegenMultiplier, 0.02f);
  EXPECT_EQ(tuned->opponentMaxHpMultiplier, 3.5f);  // untouched
  // The file's list replaces the built-in slots; a record's missing fields keep their defaults.
  ASSERT_EQ(tuned->opponentDatas.size(), 2u);
  EXPECT_EQ(tuned->opponentDatas[0].id, 3);
  EXPECT_EQ(tuned->opponentDatas[0].attackWeight, 40);
  EXPECT_EQ(tuned->opponentDatas[0].restWeight, 20);
  EXPECT_EQ(tuned->opponentDatas[0].trainingActionIntervalMax, 1.5f);
  // The empty record sits at position 1 yet has id 0: ids are not filled in from the position, so
  // a file has to write them.
  EXPECT_EQ(tuned->opponentDatas[1].id, 0);
}

TEST(BalancingConfigFile, RejectsWhatItCannotReadNamingTheFile) {
  // The brackets are balanced, so the text is well-formed JSON and only its depth can be the
  // reason for refusing it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Each row pairs a text with a fragment its error must contain. For records the fragment holds
  // the zero-based path to the field, such as opponentDatas[1] for the second one.
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      // Far too deep to copy or walk: refused before anything does.
      {R"({"opponentDatas": [{"attackWeight": )" + deep + "}]}",
       "\"attackWeight\" is nested deeper than 64 levels"},
      {"not json", "balancing.json: syntax error at line 1, column 2: syntax error while parsing value"},
      {"{\n  \"costumeBuffBase\": 4.5,\n  oops\n}", "syntax error at line 3, column 3"},
      {R"({"opponentMaxHpMultiplier": 0})", "\"opponentMaxHpMultiplier\" is 0, but must be above 0"},
      {R"({"upgradePowerStepSize": 0})", "\"upgradePowerStepSize\" is 0, but must be above 0"},
      {R"({"hpRegenMultiplier": -0.5})", "\"hpRegenMultiplier\" is -0.5, but must be 0 or more"},
      {R"({"opponentGoldRewardMultiplier": 9223372036854775808})",
       "\"opponentGoldRewardMultiplier\" is 9.223372036854776e+18, but must be above 0 and at most "
       "1000000000"},
      {R"({"opponentDatas": [{"attackWeight": -1}]})", "\"opponentDatas[0].attackWeight\" is -1"},
      {"[1, 2]", "is not a JSON object"},
      {R"({"opponentGoldRewardMultipler": 4})", "\"opponentGoldRewardMultipler\" is not a balancing field"},
      {R"({"opponentGoldRewardMultiplier": "4.2"})", "\"opponentGoldRewardMultiplier\" must be a number"},
      {R"({"opponentGoldRewardMultiplier": 1e39})", "\"opponentGoldRewardMultiplier\" must be a number"},
      {R"({"costumeBuffBase": true})", "\"costumeBuffBase\" must be a number"},
      {R"({"about": 3})", "\"about\" must be a text"},
      {R"({"opponentDatas": {}})", "\"opponentDatas\" must be an array"},
      {R"({"opponentDatas": [{}, 5]})", "\"opponentDatas[1]\" must be an object"},
      {R"({"opponentDatas": [{"attackWeight": 60.5}]})",
       "\"opponentDatas[0].attackWeight\" must be a whole number"},
      {R"({"opponentDatas": [{"id": 3000000000}]})", "\"opponentDatas[0].id\" must be a whole number"},
      {R"({"opponentDatas": [{"restWeight": "20"}]})",
       "\"opponentDatas[0].restWeight\" must be a whole number"},
      {R"({"opponentDatas": [{"attackWieght": 60}]})",
       "\"opponentDatas[0].attackWieght\" is not a balancing field"},
      {R"({"opponentDatas": [{"trainingActionIntervalMin": null}]})",
       "\"opponentDatas[0].trainingActionIntervalMin\" must be a number"},
  };
  for (const auto& c : cases) {
    // A fresh string for each row, so a message left by the row before cannot satisfy the
    // searches.
    std::string error;
    EXPECT_FALSE(Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(kName), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(BalancingConfigFile, AMissingFileIsReportedByItsPath) {
  const std::filesystem::path shipped = engine::ContentDirectory();
  // A folder of this run's own: parallel runs of the suite never share it.
  const engine::TempFolder emptyParent;
  const std::filesystem::path empty = emptyParent / "arenhold_no_balancing";
  // The folder exists and only the file in it is missing, so the error has to come from the file
  // itself.
  std::filesystem::create_directories(empty);
  engine::SetContentDirectory(empty);
  std::string error;
  const auto config = BalancingTool::LoadConfig(error);
  // Restored straight after the load and ahead of the checks, since the directory is shared with
  // the tests that read the shipped file.
  engine::SetContentDirectory(shipped);
  EXPECT_FALSE(config);
  EXPECT_NE(error.find((empty / "balancing.json").string()), std::string::npos) << error;
}

// The records the opponent's behaviour reads, one per entry of the largest roster, must make a fight
// that can be played: every interval range non-empty, a decision possible, early opponents slower.
TEST(BalancingConfigFile, ShippedOpponentRecordsPlayWell) {
  std::string error;
  const auto config = BalancingTool::LoadConfig(error);
  ASSERT_TRUE(config) << error;
  const std::vector<OpponentBalancedData>& datas = config->opponentDatas;
  // Fatal on purpose: the fixed positions 9 and 59 read after the loop would lie outside a shorter
  // list.
  ASSERT_EQ(datas.size(), 80u);
  for (size_t i = 0; i < datas.size(); ++i) {
    const OpponentBalancedData& d = datas[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(d.id, static_cast<int>(i));
    EXPECT_GT(d.trainingActionIntervalMin, 0);
    EXPECT_LE(d.trainingActionIntervalMin, d.trainingActionIntervalMax);
    // The challenge draws up to StartValue - (entry mod 10) * IndexMultiplier.
    const float challengeMax = d.challengeActionIntervalStartValue -
                               static_cast<float>(i % 10) * d.challengeActionIntervalIndexMultiplier;
    EXPECT_GT(d.challengeActionIntervalMin, 0);
    // The last entry of each ten is the tightest: for entry 19, nine multipliers come off the
    // start value and the minimum must still not exceed what is left.
    EXPECT_LE(d.challengeActionIntervalMin, challengeMax);
    EXPECT_GE(d.attackWeight, 0);
    EXPECT_GE(d.restWeight, 0);
    EXPECT_GE(d.defenseWeight, 0);
    EXPECT_GE(d.avoidWeight, 0);
    // With a total of 100 each weight reads as a percentage. The separate checks for negatives are
    // needed because 120 and -20 would also add up to 100.
    EXPECT_EQ(d.attackWeight + d.restWeight + d.defenseWeight + d.avoidWeight, 100);
    // Enough swings to learn the parry on.
    EXPECT_GE(d.attackWeight, 50);
    // Entry 0 has no predecessor, and i - 1 would wrap around in size_t. Neighbours may be equal;
    // only a rise from one entry to the next fails.
    if (i > 0) {
      EXPECT_LE(d.trainingActionIntervalMax, datas[i - 1].trainingActionIntervalMax);
      EXPECT_LE(d.trainingActionIntervalMin, datas[i - 1].trainingActionIntervalMin);
    }
  }
  // The loop alone would accept a flat list, so this demands a real drop: entry 59 must wait less
  // than half as long at most as entry 1.
  EXPECT_LT(datas[59].trainingActionIntervalMax, datas[1].trainingActionIntervalMax / 2);
  // Entries 9 and 59 are both last in their ten, so the same factor of nine applies to the
  // multiplier of each.
  EXPECT_LT(datas[59].challengeActionIntervalStartValue, datas[9].challengeActionIntervalStartValue);
}

TEST(BalancingToolTest, WithoutAConfigurationItSaysSoWhenCreated) {
  engine::Engine engine;
  // Captures before the component is added, because the message is logged while the tool is being
  // created.
  engine::LogCapture log;
  auto& tool = engine.CreateNode("BalancingTool").AddComponent<BalancingTool>();
  EXPECT_EQ(BalancingTool::Instance, &tool);
  EXPECT_EQ(tool.Config(), nullptr);
  EXPECT_EQ(log.Count("BalancingConfig is not assigned in the inspector."), 1u);
}

TEST(BalancingToolTest, TheGameScenePublishesTheShippedConfiguration) {
  testing::Scenario game;
  game.StartInGame();
  // Both pointers are asserted before the next line reads through them.
  ASSERT_NE(BalancingTool::Instance, nullptr);
  ASSERT_NE(BalancingTool::Instance->Config(), nullptr);
  EXPECT_EQ(BalancingTool::Instance->Config()->opponentDatas.size(), 80u);
  EXPECT_FALSE(game.log.Contains("BalancingConfig is not assigned"));
}

}  // namespace
}  // namespace game
