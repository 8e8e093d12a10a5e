/*
 * Checks the stored counts, the buff formula and the rank names through the weapon and costume
 * kinds, and the base class on its own. Counts are set through an item and then compared with the
 * raw store entry or with the buff that the next read works out. The fixture starts a full game,
 * because the balancing switch lives in its settings and the base class reports through its log.
 */
#include "game/progression/item_setting.h"

#include <gtest/gtest.h>

#include "game/combat/balancing_config.h"
#include "game/core/game_config.h"
#include "game/progression/costume_setting.h"
#include "game/progression/weapon_setting.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

struct ItemSettingTest : ::testing::Test {
  testing::Scenario game;
  // Bound to the scenario's store, so game has to be declared first: members are initialised in
  // that order.
  engine::PrefStore& store = game.prefs();
  ItemSettingTest() { game.StartInGame(); }
  void Balancing(bool on) { GameConfig::Instance->useBalancing = on; }
  // Counts exact matches of the whole line. The "Buff property" text is therefore not also found
  // inside the "QuantityBuff property" one.
  size_t Lines(std::string_view text) const {
    size_t count = 0;
    for (const engine::LogLine& line : game.log.Lines()) count += line.text == text ? 1 : 0;
    return count;
  }
};

TEST_F(ItemSettingTest, CopiesLiveUnderTheKindAndRankNameAndANewPlayerOwnsOneE) {
  WeaponSetting weaponE(ItemRank::E, "icon/weapon/0");
  WeaponSetting weaponAA(ItemRank::AA, "icon/weapon/5");
  CostumeSetting costumeE(ItemRank::E, "icon/costume/0");
  CostumeSetting costumeGG(ItemRank::GG, "icon/costume/29");
  // Taken before the first read, so that a read which saved its default would show up as an extra
  // entry.
  const size_t keys = store.Entries().size();
  EXPECT_EQ(weaponE.Sum(), 1);
  EXPECT_EQ(costumeE.Sum(), 1);
  EXPECT_EQ(weaponAA.Sum(), 0);
  EXPECT_EQ(costumeGG.Sum(), 0);
  EXPECT_EQ(store.Entries().size(), keys) << "reading a default writes nothing";

  // Written through the items and read back under the literal key, which pins the key's spelling
  // as well as the value.
  weaponAA.SetSum(4);
  costumeGG.SetSum(2);
  costumeE.SetSum(0);
  EXPECT_EQ(store.GetInt("weaponSumAA", -1), 4);
  EXPECT_EQ(store.GetInt("costumeSumGG", -1), 2);
  EXPECT_EQ(store.GetInt("costumeSumE", -1), 0);
  EXPECT_EQ(costumeE.Sum(), 0) << "a stored 0 is not the default";
  EXPECT_EQ(store.GetInt("weaponSumGG", -1), -1) << "the kinds keep separate keys";

  weaponAA.SetSum(-3);
  EXPECT_EQ(store.GetInt("weaponSumAA", -1), 0);
  EXPECT_EQ(weaponAA.Sum(), 0);
  store.SetInt("costumeSumGG", -7);  // an edited save
  EXPECT_EQ(costumeGG.Sum(), 0);
}

// Buff = Π(4.5 + 0.1 i) × (1 + 0.1 (copies − 1))^rank.
TEST_F(ItemSettingTest, BuffCompoundsTheCopyFactorOncePerRank) {
  struct Case {
    ItemRank rank;
    int copies;
    float buff;
  };
  // Rank S is 4.6 × 4.7 × 4.8 × 4.9 × 5.0 × 5.1 = 12966.8. Rank D with five copies is 4.6 × 1.4 =
  // 6.44, and with none 4.6 × 0.9 = 4.14. Rank E has no factors, so its copies change nothing.
  const Case cases[] = {
      {ItemRank::E, 1, 1},       {ItemRank::E, 9, 1},           {ItemRank::E, 0, 1},
      {ItemRank::D, 1, 4.6f},    {ItemRank::C, 1, 21.62f},      {ItemRank::B, 1, 103.776f},
      {ItemRank::A, 1, 508.50f}, {ItemRank::S, 1, 12966.8f},    {ItemRank::D, 5, 6.44f},
      {ItemRank::D, 0, 4.14f},   {ItemRank::B, 3, 179.324928f},  // 103.776 × 1.2³; a copy factor applied once
                                                                 // would give 124.53
  };
  for (bool balancing : {false, true}) {  // the built-in configuration holds the same numbers
    Balancing(balancing);
    for (const Case& c : cases) {
      WeaponSetting weapon(c.rank, "");
      CostumeSetting costume(c.rank, "");
      weapon.SetSum(c.copies);
      costume.SetSum(c.copies);
      SCOPED_TRACE(::testing::Message()
                   << ItemRankName(c.rank) << " x" << c.copies << " balancing " << balancing);
      // The figures are given to a few digits (508.50 is 508.5024...).
      EXPECT_NEAR(weapon.Buff(), c.buff, c.buff * 1e-5);
      // The tolerance is relative: 508.50 allows about 0.005, and the full product 508.5024 is
      // 0.0024 away.
      EXPECT_NEAR(costume.Buff(), c.buff, c.buff * 1e-5);
    }
  }
}

// Players compare these figures, so they are the single-precision roundings step by step; the exact
// product rounded once to a float would differ in the last digits.
TEST_F(ItemSettingTest, BuffIsWorkedOutInSinglePrecisionStepByStep) {
  struct Case {
    ItemRank rank;
    int copies;
    double buff;  // exactly
  };
  const Case cases[] = {
      {ItemRank::D, 1, 4.599999904632568},
      {ItemRank::C, 1, 21.619998931884766},  // the exact product rounds to 21.6200008392334
      {ItemRank::S, 1, 12966.810546875},     // ... to 12966.8115234375
      {ItemRank::D, 5, 6.439999580383301},   // ... to 6.440000057220459
      {ItemRank::B, 3, 179.32493591308594},  // ... to 179.32492065429688
  };
  for (const Case& c : cases) {
    WeaponSetting weapon(c.rank, "");
    weapon.SetSum(c.copies);
    // A double holds each float exactly, so plain equality compares every bit of the result;
    // changing the order of the multiplications could fail here.
    EXPECT_EQ(static_cast<double>(weapon.Buff()), c.buff) << ItemRankName(c.rank) << " x" << c.copies;
  }
}

// Rank C has two factors and one copy keeps the copy factor at 1, so the expected values are plain
// products of the configured numbers. The two kinds get different numbers, so one that read the
// other's would fail.
TEST_F(ItemSettingTest, BalancingTunesEachKindWithItsOwnNumbersOnlyWhileSwitchedOn) {
  BalancingConfig config;
  config.weaponBuffBase = 5;
  config.weaponBuffIndexMultiplier = 0;
  config.costumeBuffBase = 2;
  config.costumeBuffIndexMultiplier = 1;
  WeaponSetting weapon(ItemRank::C, "");
  CostumeSetting costume(ItemRank::C, "");
  weapon.balancing = &config;
  costume.balancing = &config;
  weapon.SetSum(1);
  costume.SetSum(1);

  Balancing(true);
  EXPECT_FLOAT_EQ(weapon.Buff(), 25);      // 5 × 5
  EXPECT_FLOAT_EQ(costume.Buff(), 3 * 4);  // (2 + 1) × (2 + 2)
  // Changed through the configuration the weapon already points to; the next read gives (5 + 1) ×
  // (5 + 2).
  config.weaponBuffIndexMultiplier = 1;    // read at every call, never kept
  EXPECT_FLOAT_EQ(weapon.Buff(), 6 * 7);

  // The items still point to the configuration, but with the switch off both fall back to 4.6 ×
  // 4.7 = 21.62.
  Balancing(false);
  EXPECT_FLOAT_EQ(weapon.Buff(), 21.62f);
  EXPECT_FLOAT_EQ(costume.Buff(), 21.62f);
}

TEST_F(ItemSettingTest, TheBaseHasNoValuesAndSaysWhichIsMissing) {
  ItemSetting base(ItemRank::B, "icon");
  const size_t keys = store.Entries().size();
  EXPECT_EQ(base.ID(), 3);
  EXPECT_EQ(base.Sum(), 0);
  base.SetSum(5);
  EXPECT_EQ(base.Buff(), 0);
  base.SetBuff(2);
  EXPECT_EQ(base.QuantityBuff(), 0);
  // The getter and the setter log the same text, so one call of each makes two lines.
  EXPECT_EQ(Lines("Sum property is not implemented."), 2u);
  EXPECT_EQ(Lines("Buff property is not implemented."), 2u);
  EXPECT_EQ(Lines("QuantityBuff property is not implemented."), 1u);
  EXPECT_EQ(store.Entries().size(), keys);

  // The item kinds define the count and the buff, and nothing else.
  WeaponSetting weapon(ItemRank::B, "");
  // Neither call is overridden by the weapon, so both reach the base and add one line to each of
  // the counts above.
  weapon.SetBuff(2);
  EXPECT_EQ(weapon.QuantityBuff(), 0);
  EXPECT_EQ(Lines("Buff property is not implemented."), 3u);
  EXPECT_EQ(Lines("QuantityBuff property is not implemented."), 2u);
}

TEST(ItemRankTest, NamesRoundTripInOrderAndOnlyRanksHaveOne) {
  for (int rank = 0; rank < kItemRankCount; ++rank) {
    const std::string_view name = ItemRankName(rank);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(ItemRankFromName(name), static_cast<ItemRank>(rank));
  }
  EXPECT_EQ(ItemRankName(ItemRank::AA), "AA");
  EXPECT_EQ(ItemRankName(ItemRank::UU), "UU");
  EXPECT_EQ(ItemRankName(ItemRank::GG), "GG");
  // S is 6 because the double rank AA takes 5, between A and S.
  EXPECT_EQ(static_cast<int>(ItemRank::S), 6);
  // -1 and 30 are the first numbers outside the range on either side. The name lookup is
  // case-sensitive, so "e" finds no rank.
  EXPECT_EQ(ItemRankName(-1), "");
  EXPECT_EQ(ItemRankName(30), "");
  EXPECT_EQ(ItemRankFromName("e"), std::nullopt);
  EXPECT_EQ(ItemRankFromName(""), std::nullopt);
}

}  // namespace
}  // namespace game
