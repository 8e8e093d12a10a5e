/*
 * Checks the cloud document both ways: what Set and ToJson produce is read back through FromJson
 * and the strict typed reads, and text from outside is either refused, leaving the document empty,
 * or taken with its unusable members skipped and named. Each case builds its own documents, so the
 * cases can run in any order.
 */
#include "game/cloud/game_data_file.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

TEST(GameDataFile, WritesIndentedJsonInTheOrderMembersWereFirstSet) {
  GameDataFile data;
  data.Set("playerLevel", int64_t{3});
  data.Set("gold", 1234.5);
  data.Set("musicVolume", 0.7f);
  data.Set("language", std::string("French"));
  data.Set("dailyRewardClaimed", true);
  data.Set("playerLevel", int64_t{4});  // replaced in place
  EXPECT_EQ(
      data.ToJson(),
      "{\n  \"playerLevel\": 4,\n  \"gold\": 1234.5,\n  \"musicVolume\": 0.7,\n  \"language\": \"French\",\n"
      "  \"dailyRewardClaimed\": true\n}");

  GameDataFile back;
  std::string error;
  ASSERT_TRUE(back.FromJson(data.ToJson(), error)) << error;
  EXPECT_EQ(back.Integer("playerLevel"), 4);
  EXPECT_EQ(back.Number("gold"), 1234.5);
  EXPECT_EQ(back.Text("language"), "French");
  EXPECT_EQ(back.Boolean("dailyRewardClaimed"), true);
  // Strict types: a text is no number, a number with a fraction no whole number.
  EXPECT_FALSE(back.Integer("language"));
  EXPECT_FALSE(back.Integer("gold"));
  EXPECT_FALSE(back.Text("gold"));
  EXPECT_FALSE(back.Boolean("playerLevel"));
}

TEST(GameDataFile, RefusesWhatIsNoPlainObjectAndSkipsMembersThatAreNoPlainValues) {
  // The letters alone fill the cap, and the key, quotes and braces push the text over it, so this
  // valid JSON is refused for its size.
  const std::string tooLarge = "{\"a\": \"" + std::string(GameDataFile::kMaxDocumentBytes, 'x') + "\"}";
  // 1e400 is beyond the largest double, about 1.8e308, and makes the whole text fail rather than
  // just that member.
  for (const std::string& text :
       {std::string("not json"), std::string("[1, 2]"), std::string("42"), std::string("\"text\""),
        std::string("null"), std::string("{\"gold\": 1e400}"), tooLarge}) {
    GameDataFile data;
    // Put in first so that the empty check below proves a refused text also wipes older content.
    data.Set("old", int64_t{1});
    std::string error;
    EXPECT_FALSE(data.FromJson(text, error)) << text.substr(0, 20);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(data.empty());
  }
  GameDataFile data;
  std::string error;
  std::vector<std::string> skipped;
  ASSERT_TRUE(data.FromJson(R"({"gems": [1], "gold": {"x": 1}, "level": null, "huge": 18446744073709551615,
                                "whole": 7.0})",
                            error, &skipped));
  EXPECT_EQ(skipped, (std::vector<std::string>{"gems", "gold", "level"}));
  EXPECT_EQ(data.Integer("whole"), 7);
  EXPECT_EQ(data.Integer("huge"), INT64_MAX);  // beyond int64: saturated, then clamped by its range
}

}  // namespace
}  // namespace game
