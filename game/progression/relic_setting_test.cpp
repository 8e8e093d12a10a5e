/*
 * Checks relics against a real scenario's store: the key format, the clamping of reads and writes,
 * the factor and text for each ID, and the answer to an unknown ID. The fixture starts a game
 * before each test, and the tests then go through RelicSetting on one side and the raw store on
 * the other, so an error shared by getter and setter would still show. Levels stay in the store
 * between cases of one test.
 */
#include "game/progression/relic_setting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/scenario.h"

namespace game {
namespace {

struct RelicSettingTest : ::testing::Test {
  testing::Scenario game;
  // Must come after game: members are built in declaration order, and this one refers to game's
  // store.
  engine::PrefStore& store = game.prefs();
  RelicSettingTest() { game.StartInGame(); }
};

TEST_F(RelicSettingTest, SpareCopiesAndLevelLiveUnderTheTwoDigitId) {
  RelicSetting first(0, "icon/relic/0");
  RelicSetting seventh(7, "icon/relic/7");
  const size_t keys = store.Entries().size();
  EXPECT_EQ(first.Sum(), 0);
  EXPECT_EQ(first.Level(), 0);
  // Reading absent values must not create keys.
  EXPECT_EQ(store.Entries().size(), keys);

  first.SetSum(3);
  seventh.SetLevel(12);
  EXPECT_EQ(store.GetInt("relicSum00", -1), 3);
  EXPECT_EQ(store.GetInt("relicLv07", -1), 12);
  // The -1 default tells an absent key from a stored 0: setting copies must leave the level key
  // unwritten.
  EXPECT_EQ(store.GetInt("relicLv00", -1), -1);
  EXPECT_EQ(seventh.Level(), 12);
}

TEST_F(RelicSettingTest, EditedCountsAndLevelsAreClampedIntoRange) {
  RelicSetting relic(4, "");
  struct Case {
    int stored;
    int level;
  };
  // One value below the range, both bounds, and one above it.
  for (const Case c : {Case{-2, 0}, Case{0, 0}, Case{1000, 1000}, Case{5000, 1000}}) {
    store.SetInt("relicLv04", c.stored);
    EXPECT_EQ(relic.Level(), c.level) << c.stored;
  }
  relic.SetLevel(-1);
  EXPECT_EQ(store.GetInt("relicLv04"), 0);
  relic.SetLevel(1001);
  EXPECT_EQ(store.GetInt("relicLv04"), 1000);
  store.SetInt("relicSum04", -9);
  EXPECT_EQ(relic.Sum(), 0);
  store.SetString("relicSum04", "many");  // another type reads as the default
  // The text falls back to 0, which is in range, so it adds no warning to the one from -9.
  EXPECT_EQ(relic.Sum(), 0);
  // Both -2 and 5000 were out of range, yet the key is reported once. SetLevel clamps before
  // storing, so -1 and 1001 add nothing.
  EXPECT_EQ(game.log.Count("[DATA] Saved value \"relicLv04\""), 1u) << "one warning per key";
  EXPECT_EQ(game.log.Count("[DATA] Saved value \"relicSum04\""), 1u);
  relic.SetSum(-3);
  EXPECT_EQ(store.GetInt("relicSum04", -1), 0);
}

TEST_F(RelicSettingTest, BuffByIdIsNeutralAtLevelZeroAndGrowsPerLevel) {
  struct Case {
    int id;
    float atZero;
    float atThree;
  };
  const Case cases[] = {
      {0, 1, 1.3f}, {1, 1, 1.3f},  {2, 1, 1.3f},   {3, 1, 1.3f},  {4, 1, 1.3f},
      {5, 1, 1.3f}, {6, 0, 0.03f}, {7, 1, 0.997f}, {8, 0, 0.03f}, {9, 1, 1.3f},
  };
  for (const Case& c : cases) {
    RelicSetting relic(c.id, "");
    relic.SetLevel(0);
    // Exact at level 0, where nothing is rounded; level 3 is compared with a float tolerance.
    EXPECT_EQ(relic.Buff(), c.atZero) << c.id;
    relic.SetLevel(3);
    EXPECT_FLOAT_EQ(relic.Buff(), c.atThree) << c.id;
  }
}

TEST_F(RelicSettingTest, TheCostRelicIsSinglePrecision) {
  RelicSetting cost(7, "");
  cost.SetLevel(1);
  EXPECT_EQ(cost.Buff(), 0.999f);
  cost.SetLevel(100);
  // This is the float nearest to 0.9, widened without change. A factor worked out in double
  // precision would give 0.9 and fail.
  EXPECT_EQ(static_cast<double>(cost.Buff()), 0.8999999761581421);
}

TEST_F(RelicSettingTest, AnIdOutsideTheTableIsLoggedAndNeutral) {
  RelicSetting stray(10, "");
  stray.SetLevel(5);
  EXPECT_EQ(stray.Buff(), 1);
  EXPECT_EQ(stray.InfoText({}), "");
  // One entry from Buff and one from InfoText; the stored level 5 is valid, so the ID alone is at
  // fault.
  EXPECT_EQ(game.log.Count("relicID 10 is out of range"), 2u);
}

TEST_F(RelicSettingTest, InfoTextNamesTheStatAndTheBonus) {
  // The upgrade panel's row names, in its row order.
  const std::vector<std::string> rows = {"Row0", "Row1", "Row2", "Row3", "Row4", "Row5", "Row6"};
  struct Case {
    int id;
    int level;
    const char* text;
  };
  // Relics 2, 3 and 9 take rows 3, 4 and 5, so using the ID as the row would fail here.
  const Case cases[] = {
      {0, 3, "Row0\n+30%"},
      {1, 3, "Row1\n+30%"},
      {2, 3, "Row3\n+30%"},
      {3, 3, "Row4\n+30%"},
      {4, 3, "Gold Gain\n+30%"},
      {5, 0, "EXP Gain\n+0%"},
      {6, 3, "Attack Speed & Counter Attack\n+3%"},
      {7, 1, "Upgrade Cost\n-0.1%"},
      {7, 125, "Upgrade Cost\n-12.5%"},
      {8, 3, "Fever Power\n+3%"},
      {9, 12, "Row5\n+120%"},
  };
  for (const Case& c : cases) {
    RelicSetting relic(c.id, "");
    relic.SetLevel(c.level);
    EXPECT_EQ(relic.InfoText(rows), c.text) << c.id;
  }
  RelicSetting unnamed(9, "");
  // Relic 9 still has level 12 from the last case, hence 120%; three names leave row 5 out of
  // reach.
  EXPECT_EQ(unnamed.InfoText(std::vector<std::string>(3)), "\n+120%") << "a missing row reads empty";
}

TEST(RelicSettingCulture, TheCostReductionUsesThePlayersDecimalSeparator) {
  // Built without the fixture, because the culture has to be in the options when the Scenario is
  // made.
  GameOptions options;
  options.culture = engine::Culture::FromName("fr-FR");
  testing::Scenario game(options);
  game.StartInGame();
  RelicSetting cost(7, "");
  cost.SetLevel(1);
  EXPECT_EQ(cost.InfoText({}), "Upgrade Cost\n-0,1%");
}

}  // namespace
}  // namespace game
