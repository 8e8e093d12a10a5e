/*
 * Drives the item rules through a running scripted game and compares what they leave in the save
 * store, the reported events, the mission totals and the log. The fixture tests write saved values
 * by key, call the manager and read the same keys back, which works because counts, levels and
 * equipped ranks are read from the store on demand. Refusals are checked by what stays unchanged
 * as well as by the returned result. The catalogue tests skip the fixture: they feed small JSON
 * texts to the parser or read the content folder. Key names, event names and message fragments
 * spelled out here must survive a change.
 */
#include "game/progression/item_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/content_directory.h"
#include "engine/random/random.h"
#include "engine/store/testing/temp_folder.h"
#include "game/core/data_ctrl.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/testing/scenario.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

using CombineResult = ItemManager::CombineResult;
using RefineResult = ItemManager::RefineResult;

// Member order matters: `store` is bound to the preferences inside `game`, so `game` comes first,
// and `subs` comes last so that it is destroyed before `designEvents`, which its callback writes
// to.
struct ItemManagerTest : ::testing::Test {
  testing::Scenario game;
  engine::PrefStore& store = game.prefs();
  std::vector<std::string> designEvents;
  std::vector<engine::Subscription> subs;

  // The game is started and advanced one frame before subscribing, so events sent during start-up
  // do not reach `designEvents`. The callback keeps the event id and drops the number sent with
  // it.
  ItemManagerTest() {
    game.StartInGame();
    game.Frames(1);
    subs.push_back(halvex::HXAnalytics::Callbacks()->OnSendDesignEventSimple.Subscribe(
        [this](const std::string& id, float) { designEvents.push_back(id); }));
  }
  // Looks the instance up on each call, so it follows `Instance` if another manager takes that
  // place.
  ItemManager& items() { return *ItemManager::Instance; }
  // This is a running total, so a test that performs several actions compares the difference
  // before and after one of them.
  double Mission(std::string_view id) { return DailyMissionManager::instance->ReportedProgress(id); }
  bool HasKey(std::string_view key) { return store.HasKey(key); }
};

// The starting state comes from defaults applied on reading, not from values written at start-up;
// the key checks at the end depend on that.
TEST_F(ItemManagerTest, AFreshSaveOwnsAndWearsOneRankEOfEachKindAndNoRelic) {
  ASSERT_NE(ItemManager::Instance, nullptr);
  EXPECT_EQ(items().WeaponMaxId(), 29);
  EXPECT_EQ(items().CostumeMaxId(), 29);
  EXPECT_EQ(items().RelicMaxId(), 10);

  EXPECT_EQ(items().CurrentWeapon().rank, ItemRank::E);
  EXPECT_EQ(items().CurrentCostume().rank, ItemRank::E);
  EXPECT_EQ(items().CurrentWeapon().icon, "icon/weapon/0");
  EXPECT_EQ(items().CurrentWeapon().Buff(), 1);
  EXPECT_EQ(items().CurrentCostume().Buff(), 1);
  ASSERT_NE(items().NextWeapon(), nullptr);
  EXPECT_EQ(items().NextWeapon()->rank, ItemRank::D);
  EXPECT_EQ(items().NextCostume()->icon, "icon/costume/1");
  // One copy of rank E is owned without any stored count, and the other ranks read as 0. The ID
  // check also proves that a setting's position equals its rank number.
  for (int rank = 0; rank <= 29; ++rank) {
    EXPECT_EQ(items().GetWeaponSettingByID(rank).Sum(), rank == 0 ? 1 : 0);
    EXPECT_EQ(items().GetCostumeSettingByID(rank).Sum(), rank == 0 ? 1 : 0);
    EXPECT_EQ(items().GetWeaponSettingByID(rank).ID(), rank);
  }
  for (int id = 0; id < 10; ++id) {
    const RelicSetting& relic = items().GetRelicSettingByID(id);
    EXPECT_EQ(relic.ID, id);
    EXPECT_EQ(relic.icon, "icon/relic/" + std::to_string(id));
    EXPECT_EQ(relic.Level(), 0);
    EXPECT_EQ(relic.Sum(), 0);
    // A relic at level 0 has no effect, but the neutral value differs: 0 for the relics 6 and 8, 1
    // for the others.
    EXPECT_EQ(relic.Buff(), id == 6 || id == 8 ? 0.0f : 1.0f) << id;
  }
  // Checked after all the reads above, so this also shows that reading a default does not store
  // it.
  EXPECT_FALSE(HasKey("currentWeapon"));
  EXPECT_FALSE(HasKey("weaponSumE"));
  EXPECT_FALSE(HasKey("relicLv00"));
  EXPECT_FALSE(game.log.Contains("[ItemManager]"));
}

// An edited equipped rank outside E..GG reads as the nearest rank the game has, with one warning.
TEST_F(ItemManagerTest, AnEquippedRankOutOfRangeReadsAsTheNearestRank) {
  // The bad values come first and the valid 3 last: -4 reads as 0, 99 as the top rank, 3 as
  // itself.
  const struct {
    int stored;
    int weapon;
  } cases[] = {{-4, 0}, {99, std::min(29, items().WeaponMaxId())}, {3, 3}};
  for (const auto& c : cases) {
    store.SetInt("currentWeapon", c.stored);
    EXPECT_EQ(items().CurrentWeapon().ID(), c.weapon) << c.stored;
  }
  // Two bad values were read, yet one line is expected: the second bad value of the same key does
  // not warn again.
  EXPECT_EQ(game.log.Count("[DATA] Saved value \"currentWeapon\""), 1u);
  EXPECT_EQ(store.GetInt("currentWeapon"), 3);
}

// The -1 passed as default when reading the store separates a key that was never written from a
// stored rank 0.
TEST_F(ItemManagerTest, EquippingStoresTheRankAndReportsIt) {
  items().EquipWeapon(7);
  EXPECT_EQ(store.GetInt("currentWeapon", -1), 7);
  EXPECT_EQ(items().CurrentWeapon().rank, ItemRank::SS);
  items().EquipCostume(2);
  EXPECT_EQ(items().CurrentCostume().rank, ItemRank::C);
  items().EquipCostume(2);  // the equipped item equips again
  // The exact list fixes the order and shows that equipping the same costume twice is reported
  // twice.
  EXPECT_EQ(designEvents, (std::vector<std::string>{"Items:Equip:Weapon:SS", "Items:Equip:Costume:C",
                                                    "Items:Equip:Costume:C"}));

  items().SetCurrentWeapon(items().GetWeaponSettingByID(3));
  EXPECT_EQ(store.GetInt("currentWeapon", -1), 3);
  items().SetCurrentCostume(items().GetCostumeSettingByID(29));
  EXPECT_EQ(store.GetInt("currentCostume", -1), 29);
  EXPECT_EQ(items().NextCostume(), nullptr) << "the top rank has no next one";

  // Cleared so that the emptiness check below covers just the two refused calls. Equipping refuses
  // a bad rank, where a lookup by ID would use the nearest one: 30 must not become 29, nor -1
  // become 0.
  designEvents.clear();
  items().EquipWeapon(30);
  items().EquipCostume(-1);
  EXPECT_EQ(store.GetInt("currentWeapon", -1), 3);
  EXPECT_EQ(store.GetInt("currentCostume", -1), 29);
  EXPECT_TRUE(designEvents.empty());
  EXPECT_EQ(game.log.Count("[ItemManager] equip"), 2u);
}

// The two kinds follow one rule; only their names, keys and missions differ.
struct Kind {
  const char* name;
  // A prefix: the rank's name completes it, so "weaponSum" and rank E give "weaponSumE".
  const char* sumKey;
  const char* equippedKey;
  const char* mission;
  // Wraps the member call so that one loop can run the same cases for both kinds.
  std::function<CombineResult(ItemManager&, int)> combine;
};

const Kind kKinds[] = {
    {"Weapon", "weaponSum", "currentWeapon", "D_Gacha_Weapon_Merge",
     [](ItemManager& m, int rank) { return m.CombineWeapon(rank); }},
    {"Costume", "costumeSum", "currentCostume", "D_Gacha_Armor_Merge",
     [](ItemManager& m, int rank) { return m.CombineCostume(rank); }},
};

// Covers the result, both copy counts, the equipped rank, the events and the mission for each
// case, once for weapons and once for costumes.
TEST_F(ItemManagerTest, FiveCopiesCombineIntoTheNextRankWhichIsEquippedUnlessAHigherOneIs) {
  struct Case {
    const char* what;
    int rank;
    int copies;
    int equipped;
    CombineResult result;
    int copiesAfter;
    int nextAfter;  // copies of rank + 1
    int equippedAfter;
    bool equipEvent;
  };
  // With 7 copies of rank 0, five are taken, 2 remain and rank 1 gains one; since rank 2 is worn,
  // it stays. With rank 1 already worn the result is not lower, so it is equipped again and
  // reported. The last row shows the order of the refusals: 3 copies of the top rank report too
  // few copies, not the lack of a next rank.
  const Case cases[] = {
      {"exactly five, E worn", 0, 5, 0, CombineResult::Combined, 0, 1, 1, true},
      {"the next rank worn already", 0, 5, 1, CombineResult::Combined, 0, 1, 1, true},
      {"a higher rank worn stays", 0, 7, 2, CombineResult::Combined, 2, 1, 2, false},
      {"a middle rank", 10, 6, 3, CombineResult::Combined, 1, 1, 11, true},
      {"four are too few", 4, 4, 0, CombineResult::TooFewCopies, 4, 0, 0, false},
      {"the top rank has no next", 29, 9, 29, CombineResult::NoNextRank, 9, 0, 29, false},
      {"the top rank short of copies", 29, 3, 0, CombineResult::TooFewCopies, 3, 0, 0, false},
  };
  for (const Kind& kind : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
      // Each case starts from an empty store, so copies and equipped ranks of the previous case
      // cannot leak in. The mission total is read after this wipe, so the difference belongs to
      // this combine alone.
      store.DeleteAll();
      designEvents.clear();
      const double missionBefore = Mission(kind.mission);
      const std::string rankName(ItemRankName(c.rank));
      const std::string nextKey = std::string(kind.sumKey) + std::string(ItemRankName(c.rank + 1));
      store.SetInt(kind.sumKey + rankName, c.copies);
      store.SetInt(kind.equippedKey, c.equipped);

      EXPECT_EQ(kind.combine(items(), c.rank), c.result);
      EXPECT_EQ(store.GetInt(kind.sumKey + rankName, -1), c.copiesAfter);
      // The top rank has no successor whose count could be compared.
      if (c.rank < 29) {
        EXPECT_EQ(store.GetInt(nextKey, 0), c.nextAfter);
      }
      EXPECT_EQ(store.GetInt(kind.equippedKey, -1), c.equippedAfter);

      // The equip event precedes the combine event, and both carry the rank that was combined:
      // five copies of E report E twice, although D is what ends up worn.
      std::vector<std::string> expected;
      if (c.equipEvent) expected.push_back("Items:Equip:" + std::string(kind.name) + ":" + rankName);
      if (c.result == CombineResult::Combined) {
        expected.push_back("Items:Combine:" + std::string(kind.name) + ":" + rankName);
      }
      EXPECT_EQ(designEvents, expected);
      // One combine counts as one step of the mission, however many copies it used; a refusal adds
      // nothing.
      EXPECT_EQ(Mission(kind.mission) - missionBefore, c.result == CombineResult::Combined ? 1 : 0);
    }
  }
}

// The 12 copies of GG would be enough for a combine, so the copy count cannot be what stops it.
// For -1 the result matters: read as the nearest rank E, with its single owned copy, it would give
// TooFewCopies instead.
TEST_F(ItemManagerTest, CombiningARankTheCatalogueDoesNotHoldTakesNothing) {
  store.SetInt("weaponSumGG", 12);
  EXPECT_EQ(items().CombineWeapon(30), CombineResult::NoNextRank);
  EXPECT_EQ(items().CombineCostume(-1), CombineResult::NoNextRank);
  EXPECT_EQ(store.GetInt("weaponSumGG"), 12);
  EXPECT_TRUE(designEvents.empty());
  EXPECT_EQ(game.log.Count("[ItemManager] combine"), 2u);
}

// Rank 3 is B, so two draws store 2 under "weaponSumB". The costume count goes from the unstored
// default of 1 to 2, which means a gain has to start from the value as read, not from 0.
TEST_F(ItemManagerTest, GachaGainsAddACopyAndTheFirstRelicCopyUnlocksLevelOne) {
  items().AddWeapon(3);
  items().AddWeapon(3);
  items().AddCostume(0);
  EXPECT_EQ(store.GetInt("weaponSumB"), 2);
  EXPECT_EQ(store.GetInt("costumeSumE"), 2) << "on top of the copy every player owns";

  items().AddRelic(9);
  EXPECT_EQ(store.GetInt("relicSum09"), 1);
  EXPECT_EQ(store.GetInt("relicLv09"), 1);
  // Moves the level away from 1, so that a second draw which reset the level would be noticed.
  store.SetInt("relicLv09", 4);
  items().AddRelic(9);
  EXPECT_EQ(store.GetInt("relicSum09"), 2);
  EXPECT_EQ(store.GetInt("relicLv09"), 4) << "later copies do not touch the level";

  // Counting the entries catches a key written under any name, which checking single keys would
  // miss. Relic 10 is the first id past the end, because RelicMaxId is a count.
  const size_t keys = store.Entries().size();
  items().AddWeapon(30);
  items().AddCostume(-1);
  items().AddRelic(10);
  EXPECT_EQ(store.Entries().size(), keys);
  EXPECT_EQ(game.log.Count("[ItemManager] add"), 3u);
}

// The cases sit on both sides of the steps: 199 holds one full hundred, so 50 - 5 = 45; 999 holds
// nine, so 50 - 45 = 5. At 1500 the subtraction would give -25, and the chance stops at 0.
TEST(RefineChanceTest, FiftyPercentLessFivePerFullHundredLevels) {
  const std::pair<int, int> cases[] = {{0, 50},   {99, 50}, {100, 45}, {199, 45},
                                       {500, 25}, {999, 5}, {1000, 0}, {1500, 0}};
  for (const auto& [level, chance] : cases) EXPECT_EQ(ItemManager::RefineChance(level), chance) << level;
}

TEST_F(ItemManagerTest, RefiningUsesOneCopyAndSucceedsWhenTheRollIsWithinTheChance) {
  // Above the highest level tried, 999, so the player's level never refuses a refine here.
  DataCtrl::PlayerLvl = 1000;
  RelicSetting& relic = items().GetRelicSettingByID(7);
  int outcomes[2] = {0, 0};
  int rolls = 0;
  // These levels give chances of 50, 45 and 5 percent, with 300 rolls each.
  for (const int level : {0, 100, 999}) {
    for (int i = 0; i < 300; ++i, ++rolls) {
      // Restored before each roll, since the previous one used a copy and may have raised the
      // level. Two copies is the smallest number that allows a refine.
      relic.SetLevel(level);
      relic.SetSum(2);
      // The same seeded source shows the roll the refine is about to draw.
      engine::Random peek = game.engine().random();
      // The upper bound is exclusive, so the roll is 1 to 100. A roll equal to the chance
      // succeeds: at level 100, 45 refines and 46 fails.
      const int roll = peek.Range(1, 101);
      const bool expected = roll <= ItemManager::RefineChance(level);

      const RefineResult result = items().RefineRelic(7);
      // The prediction holds only while the refine's roll is the next draw from the game's source;
      // an extra draw before it would break this test.
      ASSERT_EQ(result, expected ? RefineResult::Refined : RefineResult::Failed) << level << " roll " << roll;
      EXPECT_EQ(relic.Sum(), 1);
      EXPECT_EQ(relic.Level(), expected ? level + 1 : level);
      ++outcomes[expected ? 1 : 0];
    }
  }
  // Both outcomes have to occur, otherwise the loop would have tested just one branch.
  EXPECT_GT(outcomes[0], 0);
  EXPECT_GT(outcomes[1], 0);
  // Failed attempts count as well: the refine total, the mission and the events each grow by one
  // per roll, 900 in all.
  EXPECT_EQ(DataCtrl::RefineSum, rolls);
  EXPECT_EQ(Mission("D_Relic_Upgrade"), rolls);
  ASSERT_EQ(designEvents.size(), static_cast<size_t>(rolls));
  EXPECT_EQ(designEvents.front(), "Items:RefineRelic:7");
}

TEST_F(ItemManagerTest, RefusedRefinesChangeNothingAndDrawNothing) {
  struct Case {
    const char* what;
    int playerLevel;
    int level;
    int copies;
    RefineResult result;
  };
  // The last row meets both refusals at once, with the relic at the player's level and a single
  // copy, and expects MaxLevel: the level is tested before the copies.
  const Case cases[] = {
      {"one copy always stays", 50, 3, 1, RefineResult::TooFewCopies},
      {"a locked relic", 50, 0, 0, RefineResult::TooFewCopies},
      {"at the player's level", 5, 5, 9, RefineResult::MaxLevel},
      {"the level cap comes first", 1, 1, 1, RefineResult::MaxLevel},
  };
  RelicSetting& relic = items().GetRelicSettingByID(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataCtrl::PlayerLvl = c.playerLevel;
    relic.SetLevel(c.level);
    relic.SetSum(c.copies);
    // A copy of the source taken before the call. If the refine drew a number, the game's source
    // would be one step ahead and the next numbers would differ. The comparison itself advances
    // the game's source, so each case takes a new copy.
    engine::Random before = game.engine().random();
    EXPECT_EQ(items().RefineRelic(2), c.result);
    EXPECT_EQ(relic.Level(), c.level);
    EXPECT_EQ(relic.Sum(), c.copies);
    EXPECT_EQ(game.engine().random().NextUInt64(), before.NextUInt64()) << "no roll was drawn";
  }
  // An id past the last relic shares the result of a missing spare copy, so callers cannot tell
  // the two apart by the result.
  EXPECT_EQ(items().RefineRelic(10), RefineResult::TooFewCopies);
  EXPECT_EQ(DataCtrl::RefineSum, 0);
  EXPECT_EQ(Mission("D_Relic_Upgrade"), 0);
  EXPECT_TRUE(designEvents.empty());
}

// Reading adjusts the value it returns and leaves the store alone, so the odd stored numbers are
// still there to be checked after each step.
TEST_F(ItemManagerTest, StoredValuesOutsideTheCatalogueAreClampedIntoIt) {
  store.SetInt("currentWeapon", 99);
  store.SetInt("currentCostume", -4);
  EXPECT_EQ(items().CurrentWeapon().rank, ItemRank::GG);
  EXPECT_EQ(items().NextWeapon(), nullptr);
  EXPECT_EQ(items().CurrentCostume().rank, ItemRank::E);
  EXPECT_EQ(items().NextCostume()->rank, ItemRank::D);
  EXPECT_EQ(store.GetInt("currentWeapon"), 99) << "reading does not rewrite the save";

  // A combine compares with the clamped rank: GG worn is above anything combined.
  store.SetInt("weaponSumE", 5);
  // Rank 1 is compared with 29, so nothing is equipped. The stored 99 proves it, because equipping
  // would have overwritten it with a catalogue rank.
  EXPECT_EQ(items().CombineWeapon(0), CombineResult::Combined);
  EXPECT_EQ(store.GetInt("currentWeapon"), 99);

  EXPECT_EQ(items().GetWeaponSettingByID(40).rank, ItemRank::GG);
  EXPECT_EQ(items().GetCostumeSettingByID(-1).rank, ItemRank::E);
  EXPECT_EQ(items().GetRelicSettingByID(12).ID, 9);
  // One warning for each of the three lookups by ID above; the equipped ranks read earlier do not
  // add to this message.
  EXPECT_EQ(game.log.Count("is not in the catalogue"), 3u);
}

// The first colour covers four ranks and each later one covers two, together the ranks 0 to 29.
TEST_F(ItemManagerTest, RankColoursComeInPairsFromTheCatalogue) {
  struct Case {
    std::vector<int> ranks;
    int r, g, b;
  };
  const Case cases[] = {
      {{0, 1, 2, 3}, 255, 159, 78}, {{4, 5}, 180, 255, 78},    {{6, 7}, 78, 170, 255},
      {{8, 9}, 255, 121, 112},      {{10, 11}, 255, 255, 255}, {{12, 13}, 201, 133, 245},
      {{14, 15}, 203, 145, 102},    {{16, 17}, 255, 245, 103}, {{18, 19}, 134, 255, 232},
      {{20, 21}, 104, 100, 255},    {{22, 23}, 255, 83, 83},   {{24, 25}, 115, 255, 47},
      {{26, 27}, 38, 255, 251},     {{28, 29}, 255, 157, 0},
  };
  for (const Case& c : cases) {
    for (int rank : c.ranks)
      EXPECT_EQ(items().GetColorByRank(rank), engine::Color::Bytes(c.r, c.g, c.b)) << rank;
  }
  // The catalogue gives red, green and blue only, so the opacity has to be supplied when it is
  // read.
  EXPECT_EQ(items().GetColorByRank(0).a, 1.0f);
  // Has to stand before the two deliberately bad ranks below, which do log.
  EXPECT_FALSE(game.log.Contains("out of range"));
  EXPECT_EQ(items().GetColorByRank(-1), items().GetColorByRank(0));
  EXPECT_EQ(items().GetColorByRank(30), items().GetColorByRank(29));
  EXPECT_EQ(game.log.Count("[ItemManager] rank"), 2u);
}

// ---- The catalogue file ----

std::string CatalogueText(const std::string& weapons, const std::string& relics, const std::string& colors,
                          const std::string& extra = "") {
  // `extra` goes directly behind the opening brace, so a non-empty one has to end with its own
  // comma. The costumes are fixed to a single rank E, which keeps them valid while a test varies
  // the other lists.
  return "{" + extra + "\"weapons\": " + weapons + ", \"costumes\": [{\"rank\": \"E\", \"icon\": \"c0\"}]," +
         "\"relics\": " + relics + ", \"rankColors\": " + colors + "}";
}
// Two ranks suffice, because a list has to start at E without gaps but may end below the top rank.
const std::string kWeapons = R"([{"rank": "E", "icon": "w0"}, {"rank": "D", "icon": "w1"}])";
// The exact spacing of "id": matters, since a later test finds and swaps digits in this text.
const std::string kRelics = [] {
  std::string list = "[";
  for (int id = 0; id < 10; ++id)
    list += (id ? "," : "") + ("{\"id\": " + std::to_string(id) + ", \"icon\": \"r\"}");
  return list + "]";
}();
// A single entry lists all thirty ranks, so they share one colour and none is left without.
const std::string kColors = [] {
  std::string list = R"([{"ranks": [)";
  for (int rank = 0; rank < 30; ++rank)
    list += (rank ? ",\"" : "\"") + std::string(ItemRankName(rank)) + "\"";
  return list + R"(], "rgb": [1, 2, 3]}])";
}();

// Weapons and costumes may differ in length, here two and one. The "about" member is accepted,
// unlike the unknown member tried in the next test.
TEST(ItemCatalogueTest, ASmallCatalogueReads) {
  std::string error;
  auto catalogue = ItemManager::Catalogue::Parse(
      CatalogueText(kWeapons, kRelics, kColors, R"("about": "x",)"), "items", error);
  ASSERT_TRUE(catalogue) << error;
  ASSERT_EQ(catalogue->weapons.size(), 2u);
  EXPECT_EQ(catalogue->weapons[1].rank, ItemRank::D);
  EXPECT_EQ(catalogue->weapons[1].icon, "w1");
  EXPECT_EQ(catalogue->costumes.size(), 1u);
  EXPECT_EQ(catalogue->relics.size(), 10u);
  EXPECT_EQ(catalogue->rankColors[29], engine::Color::Bytes(1, 2, 3));
}

TEST(ItemCatalogueTest, EveryBrokenRuleIsRefusedWithTheSourceAndTheProblem) {
  // The text `"id": ` is six characters long, so + 6 lands on the digit. Swapping the two digits
  // gives the ids 0, 2, 1, 3 and so on, which puts id 2 at index 1.
  std::string tenRelicsOutOfOrder = kRelics;
  std::swap(tenRelicsOutOfOrder[tenRelicsOutOfOrder.find("\"id\": 1") + 6],
            tenRelicsOutOfOrder[tenRelicsOutOfOrder.find("\"id\": 2") + 6]);
  std::string colorsWithoutGG = kColors;
  // Five characters: the comma, two quotes and GG. Removing the comma too keeps the JSON valid, so
  // the missing colour is the sole problem.
  colorsWithoutGG.erase(colorsWithoutGG.find(",\"GG\""), 5);
  struct Case {
    std::string text;
    const char* problem;
  };
  // Some texts break several rules, and the expected message shows which is found first. A lone
  // relic with id 10 is refused for its id, not for the short list; a colour value of 256 is
  // reported before the 29 ranks without a colour. The unfinished text is 12 characters long, so
  // its syntax error is at column 13, just past the end.
  const Case cases[] = {
      {"[1, 2]", "is not a JSON object"},
      {"{\"weapons\": ", "syntax error at line 1, column 13"},
      {CatalogueText(R"([{"rank": "E", "icon": "w0"}, {"rank": "C", "icon": "w2"}])", kRelics, kColors),
       "weapons[1] is rank C where rank D belongs"},
      {CatalogueText(R"([{"rank": "D", "icon": "w1"}])", kRelics, kColors), "weapons[0] is rank D"},
      {CatalogueText("[]", kRelics, kColors), "\"weapons\" is empty"},
      {CatalogueText(R"([{"rank": "Q", "icon": "w"}])", kRelics, kColors), "unknown rank \"Q\""},
      {CatalogueText(R"([{"rank": "E"}])", kRelics, kColors), "weapons[0] has no icon"},
      {CatalogueText(R"([{"rank": "E", "icon": "w", "power": 3}])", kRelics, kColors),
       "weapons[0].power is not a known field"},
      {CatalogueText(kWeapons, R"([{"id": 0, "icon": "r"}])", kColors), "must hold the relics 0 to 9"},
      {CatalogueText(kWeapons, tenRelicsOutOfOrder, kColors), "relics[1] has the id 2"},
      {CatalogueText(kWeapons, R"([{"id": 10, "icon": "r"}])", kColors), "relics[0] has the id 10"},
      {CatalogueText(kWeapons, R"([{"id": 1.5, "icon": "r"}])", kColors), "relics[0] has no whole id"},
      {CatalogueText(kWeapons, kRelics, colorsWithoutGG), "rank GG has no colour"},
      {CatalogueText(kWeapons, kRelics,
                     R"([{"ranks": ["E"], "rgb": [1, 2, 3]}, {"ranks": ["E"], "rgb": [1, 2, 3]}])"),
       "rank E has more than one colour"},
      {CatalogueText(kWeapons, kRelics, R"([{"ranks": ["E"], "rgb": [1, 2, 256]}])"), "outside 0 to 255"},
      {CatalogueText(kWeapons, kRelics, R"([{"ranks": ["E"], "rgb": [1, 2]}])"), "needs \"rgb\""},
      {CatalogueText(kWeapons, kRelics, kColors, R"("armour": [],)"), "\"armour\" is not a known member"},
      {R"({"weapons": [{"rank": "E", "icon": "w"}]})", "\"costumes\" is missing"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ItemManager::Catalogue::Parse(c.text, "content file /x/items.json", error)) << c.problem;
    // Both the source and the problem are matched as parts of the message, so the wording around
    // them is free to change.
    EXPECT_NE(error.find("content file /x/items.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

// Guards the data rather than the parser: a rank added to or dropped from the file, or an icon
// that does not follow its rank number, fails here.
TEST(ItemCatalogueTest, TheShippedCatalogueHoldsEveryRankAndRelic) {
  std::string error;
  auto catalogue = ItemManager::Catalogue::Load(error);
  ASSERT_TRUE(catalogue) << error;
  ASSERT_EQ(catalogue->weapons.size(), 30u);
  ASSERT_EQ(catalogue->costumes.size(), 30u);
  for (int rank = 0; rank < 30; ++rank) {
    EXPECT_EQ(catalogue->weapons[static_cast<size_t>(rank)].icon, "icon/weapon/" + std::to_string(rank));
    EXPECT_EQ(catalogue->costumes[static_cast<size_t>(rank)].icon, "icon/costume/" + std::to_string(rank));
  }
  EXPECT_EQ(catalogue->relics.back().ID, 9);
}

TEST(ItemCatalogueTest, AMissingFileStopsStartUpNamingIt) {
  // Kept as a copy, because the directory setting is changed below and has to be put back for the
  // tests that run afterwards.
  const std::filesystem::path previous = engine::ContentDirectory();
  // A folder of this run's own: parallel runs of the suite never share it.
  const engine::TempFolder dirParent;
  const std::filesystem::path dir = dirParent / "arenhold-items-missing";
  std::filesystem::remove_all(dir);
  // A full copy with one file removed, so the failed start can be blamed on that file and not on
  // other missing content.
  std::filesystem::copy(previous, dir, std::filesystem::copy_options::recursive);
  std::filesystem::remove(dir / "items.json");
  engine::SetContentDirectory(dir);

  std::string error;
  engine::ScriptedDevice device;
  EXPECT_EQ(GameApp::Create({}, device, error), nullptr);
  EXPECT_NE(error.find("items.json"), std::string::npos) << error;

  // Restored before the folder is deleted, so the setting never points at a folder that is gone.
  engine::SetContentDirectory(previous);
  std::filesystem::remove_all(dir);
}

TEST_F(ItemManagerTest, AnUnusableCatalogueIsLoggedAndReplacedByABareOne) {
  // Its other lists are empty too, but the weapons are named in the message because they are
  // checked first.
  ItemManager::Catalogue broken;  // no weapons at all
  engine::Node& node = game.engine().CreateNode("Broken");
  ItemManager& bare = node.AddComponent<ItemManager>(std::move(broken));
  // The new component takes over the instance, so from here on `items()` would return it instead
  // of the game's own manager.
  EXPECT_EQ(ItemManager::Instance, &bare);
  EXPECT_TRUE(game.log.Contains("The item catalogue is unusable (\"weapons\" is empty)"));
  // The highest rank number, so 0 means one weapon; the relics below are a count, so 10 means ten.
  EXPECT_EQ(bare.WeaponMaxId(), 0);
  EXPECT_EQ(bare.CostumeMaxId(), 0);
  EXPECT_EQ(bare.RelicMaxId(), 10);
  // 12 lies inside the saved range of 0 to 29, so it is the size of the catalogue that brings it
  // down to rank E.
  store.SetInt("currentWeapon", 12);
  EXPECT_EQ(bare.CurrentWeapon().rank, ItemRank::E);
  // E is also the top rank here, but the one owned copy is short of five and that is tested first.
  EXPECT_EQ(bare.CombineWeapon(0), CombineResult::TooFewCopies);
  // The colours cover all thirty ranks even in the bare catalogue, so rank 5 has one although no
  // weapon of that rank exists.
  EXPECT_EQ(bare.GetColorByRank(5), engine::Color::White());
}

}  // namespace
}  // namespace game
