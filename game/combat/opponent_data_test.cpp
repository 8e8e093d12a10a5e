/*
 * Checks the opponent roster in a running game scene, in both layouts. Each test calls StartIn
 * first, which boots a scenario and loads the scene, so the roster under test was built by its own
 * Start. The number tests then swap in a configuration through Regrow and put the shipped one back
 * at the end, while the layout tests compare sizes, names and colours with what Start left behind.
 */
#include "game/combat/opponent_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/combat/balancing_config.h"
#include "game/combat/balancing_tool.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using engine::Color;

// Needs a localization manager, so it can be used only after StartIn has run.
std::string L(const std::string& key) {
  return LocalizationManager::Instance->GetLocalizedText(key);
}

// The game scene in the chosen layout; the layout follows the remote value the settings copied.
struct RosterTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> game;

  // The layout is fixed when the roster starts, so the override has to be in the options before
  // the scenario is created. The asserts stop this helper when the configuration is not ready or
  // the layout did not take, before the game scene is loaded.
  void StartIn(bool newLayout) {
    GameOptions options;
    options.remoteOverrides = {{"NewProgressionLoop", newLayout ? "1" : "0"}};
    game = std::make_unique<testing::Scenario>(options);
    game->StartInTitle();
    game->Frames(3);
    ASSERT_TRUE(GameConfig::Instance->isInit);
    ASSERT_EQ(GameConfig::Instance->useNewProgressionLoop, newLayout);
    game->app().LoadGameScene();
    ASSERT_NE(OpponentData::instance, nullptr);
  }
  OpponentData& roster() { return *OpponentData::instance; }
};

// Replays the roster numbers under `config` and the given balancing switch.
void Regrow(const BalancingConfig& config, bool useBalancing) {
  // Keeps the address and makes no copy, so the configuration passed in must outlive its use; the
  // tests restore the shipped pointer before their local one goes away.
  BalancingTool::Instance->config = &config;
  GameConfig::Instance->useBalancing = useBalancing;
  // Only the numbers are rebuilt; names, colours and layout stay as the scene made them.
  OpponentData::instance->DataSetting();
}

TEST_F(RosterTest, GrowsGeometricallyWithTheBuiltInValues) {
  StartIn(false);
  const BalancingConfig builtIn;
  const BalancingConfig* shipped = BalancingTool::Instance->config;
  // Balancing is on, so entry 0 comes from the default configuration, whose start values are
  // expected to equal the built-in ones.
  Regrow(builtIn, true);
  const OpponentData& r = roster();
  ASSERT_EQ(r.opponentPower.size(), 60u);

  EXPECT_EQ(r.opponentPower[0], 1);
  // The factor is formed in single precision before it widens: 3.1f + 0.01f * 1.
  EXPECT_EQ(r.opponentPower[1], static_cast<double>(3.1f + 0.01f));
  EXPECT_NEAR(r.opponentPower[1], 3.11, 1e-6);
  // The second step uses a factor of 3.12: 3.11 * 3.12 = 9.7032.
  EXPECT_NEAR(r.opponentPower[2], 9.7032, 1e-5);
  // Such large values are compared as a ratio to the expected one, because an absolute tolerance
  // would mean nothing at this size.
  EXPECT_NEAR(r.opponentPower[39] / 1.63e20, 1, 0.01);
  EXPECT_NEAR(r.opponentPower[59] / 2.11e31, 1, 0.01);

  EXPECT_EQ(r.opponentGoldReward[0], 10);
  // The gold multiplier is a float, and 4.2 has no exact float value. Widened to double it is
  // 4.199999809265137, so ten times that is expected, not 42.
  EXPECT_EQ(r.opponentGoldReward[1], 41.99999809265137);
  EXPECT_NEAR(r.opponentMaxHp[10] / 4.14e6, 1, 0.001);
  for (size_t i = 0; i < r.opponentMaxHp.size(); ++i) {
    // 3.5 is exact in binary, but repeated products round differently from pow once the digits run
    // out, so a few units in the last place are allowed. EXP grows by exactly 4, which only shifts
    // the exponent, and can be compared for equality.
    EXPECT_DOUBLE_EQ(r.opponentMaxHp[i], 15 * std::pow(3.5, static_cast<double>(i))) << i;
    EXPECT_EQ(r.opponentExpReward[i], std::ldexp(5.0, 2 * static_cast<int>(i))) << i;  // 5 * 4^i
  }
  BalancingTool::Instance->config = shipped;
}

TEST_F(RosterTest, TheFirstOpponentTakesTheConfigurationOnlyWhenBalancingIsOn) {
  StartIn(false);
  BalancingConfig config;
  config.firstOpponentPower = 2;
  config.firstOpponentMaxHp = 30;
  config.firstOpponentGoldReward = 20;
  config.firstOpponentExpReward = 7;
  // The first three values that follow are chosen to make later entries easy to predict: gold
  // doubles, and a power factor of 1 + 0 * i stays at 1. The hit point multiplier is left at its
  // default of 3.5.
  config.opponentGoldRewardMultiplier = 2;
  config.opponentPowerMultiplierBase = 1;
  config.opponentPowerIndexMultiplier = 0;
  const BalancingConfig* shipped = BalancingTool::Instance->config;
  const struct {
    bool useBalancing;
    double power, maxHp, gold, exp;
  } cases[] = {{false, 1, 15, 10, 5}, {true, 2, 30, 20, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.useBalancing);
    Regrow(config, c.useBalancing);
    const OpponentData& r = roster();
    EXPECT_EQ(r.opponentPower[0], c.power);
    EXPECT_EQ(r.opponentMaxHp[0], c.maxHp);
    EXPECT_EQ(r.opponentGoldReward[0], c.gold);
    EXPECT_EQ(r.opponentExpReward[0], c.exp);
    // Later entries follow the configuration either way.
    EXPECT_EQ(r.opponentGoldReward[1], c.gold * 2);
    // With a factor of 1 the last entry still equals the first, so a stray built-in multiplier
    // would show up here.
    EXPECT_EQ(r.opponentPower[59], c.power);
    EXPECT_EQ(r.opponentMaxHp[1], c.maxHp * 3.5);
  }
  BalancingTool::Instance->config = shipped;
}

TEST_F(RosterTest, ClassicLayoutHasSixtyEntriesAndSixStages) {
  StartIn(false);
  const OpponentData& r = roster();
  EXPECT_EQ(r.opponentLimit, 60);
  EXPECT_EQ(r.availableOpponentLimit, 40);
  EXPECT_EQ(GameManager::instance->opponentCount, 60);

  ASSERT_EQ(r.opponentNameIDList.size(), 60u);
  ASSERT_EQ(r.opponentName.size(), 60u);
  EXPECT_EQ(r.opponentNameIDList[5], "miner");
  EXPECT_EQ(r.opponentNameIDList[39], "dragon_warrior");
  // Entry 40 holds the mystery key where "stage5_1" would fall, so the numbering resumes with 2 at
  // entry 41.
  EXPECT_EQ(r.opponentNameIDList[40], "???");
  EXPECT_EQ(r.opponentNameIDList[41], "stage5_2");
  EXPECT_EQ(r.opponentNameIDList[49], "stage5_10");
  EXPECT_EQ(r.opponentNameIDList[50], "stage6_1");
  EXPECT_EQ(r.opponentNameIDList[59], "stage6_10");
  // A literal text, so the test also fails if names stay bare keys, which comparing with L alone
  // might not reveal.
  EXPECT_EQ(r.opponentName[0], "Training Buddy");
  EXPECT_EQ(r.opponentName[5], L("miner"));
  EXPECT_EQ(r.opponentName[40], "???");
  EXPECT_EQ(r.opponentName[41], L("stage5_2"));
  EXPECT_EQ(r.opponentName[59], L("stage6_10"));

  const std::vector<std::string> stageKeys = {"village",    "colosseum", "battlefield",
                                              "wild_grove", "evil",      "demonic"};
  const std::vector<Color> stageColors = {Color::Bytes(255, 255, 255), Color::Bytes(255, 165, 170),
                                          Color::Bytes(255, 230, 138), Color::Bytes(168, 188, 255),
                                          Color::Bytes(166, 255, 153), Color::Bytes(80, 80, 80)};
  ASSERT_EQ(r.stageName.size(), 6u);
  ASSERT_EQ(r.opponentStageName.size(), 6u);
  ASSERT_EQ(r.OpponentStageColor.size(), 6u);
  for (size_t s = 0; s < 6; ++s) {
    EXPECT_EQ(r.opponentStageName[s], L(stageKeys[s])) << s;
    // Two empty strings would pass the comparison above, so an empty name is ruled out separately.
    EXPECT_FALSE(r.opponentStageName[s].empty()) << s;
    EXPECT_EQ(r.OpponentStageColor[s], stageColors[s]) << s;
  }

  ASSERT_EQ(r.OpponentSkinColor.size(), 60u);
  EXPECT_EQ(r.OpponentSkinColor[0], Color::Bytes(231, 173, 148));
  EXPECT_EQ(r.OpponentSkinColor[5], Color::Bytes(89, 41, 22));
  EXPECT_EQ(r.OpponentSkinColor[39], Color::Bytes(102, 153, 49));
  // The classic roster has no tiers: the unreachable entries keep the unset colour.
  EXPECT_EQ(r.OpponentSkinColor[45], Color{});
}

TEST_F(RosterTest, NewLayoutAddsTiersAndHidesTheFirstUnreachableEntry) {
  StartIn(true);
  const OpponentData& r = roster();
  EXPECT_EQ(r.opponentLimit, 80);
  EXPECT_EQ(r.availableOpponentLimit, 60);
  EXPECT_EQ(GameManager::instance->opponentCount, 80);
  EXPECT_EQ(r.opponentPower.size(), 80u);
  // Power grows fastest at the end of the list; this shows that 79 multiplications stay within the
  // range of a double.
  EXPECT_TRUE(std::isfinite(r.opponentPower[79]));

  ASSERT_EQ(r.opponentNameIDList.size(), 80u);
  ASSERT_EQ(r.opponentName.size(), 80u);
  for (size_t i = 0; i < 20; ++i) EXPECT_EQ(r.opponentNameIDList[60 + i], r.opponentNameIDList[i]) << i;
  EXPECT_EQ(r.opponentNameIDList[79], "golden_knight");

  EXPECT_EQ(r.opponentName[39], L("dragon_warrior"));  // no tier below 40
  // The literal pins the word order and the single space; the next line checks the same name
  // through its keys.
  EXPECT_EQ(r.opponentName[40], "Evil ???");
  EXPECT_EQ(r.opponentName[40], L("evil") + " " + L("???"));
  EXPECT_EQ(r.opponentName[45], L("evil") + " " + L("stage5_6"));
  EXPECT_EQ(r.opponentName[50], L("demonic") + " " + L("stage6_1"));
  EXPECT_EQ(r.opponentName[59], L("demonic") + " " + L("stage6_10"));
  // Without the mystery rule this entry would read as the cursed form of entry 0.
  EXPECT_EQ(r.opponentName[60], "???");
  // Entry 61 repeats the key of 61 - 60 = 1, and its tier is (61 - 40) / 10 = 2, cursed. Entry 70
  // repeats key 10 and starts the next tier, infernal.
  EXPECT_EQ(r.opponentName[61], L("cursed") + " " + L("drunkard_fighter"));
  EXPECT_EQ(r.opponentName[69], L("cursed") + " " + L("village_gladiator"));
  EXPECT_EQ(r.opponentName[70], L("infernal") + " " + L("barbarian"));
  EXPECT_EQ(r.opponentName[79], L("infernal") + " " + L("golden_knight"));

  ASSERT_EQ(r.stageName.size(), 17u);
  ASSERT_EQ(r.opponentStageName.size(), 8u);
  EXPECT_EQ(r.opponentStageName[6], L("cyborg"));
  EXPECT_EQ(r.opponentStageName[7], L("hero"));
  EXPECT_EQ(r.stageName[8], L("cursed"));
  EXPECT_EQ(r.stageName[9], L("infernal"));
  for (size_t slot = 10; slot < 16; ++slot) EXPECT_EQ(r.stageName[slot], L("hero")) << slot;
  // The six first slots and ten later ones cover 0 to 15, so the seventeenth stays empty.
  EXPECT_EQ(r.stageName[16], "");
  for (size_t slot = 6; slot < 12; ++slot) EXPECT_EQ(r.stageColor[slot], r.stageColor[slot - 6]) << slot;
  for (size_t slot = 12; slot < 16; ++slot) EXPECT_EQ(r.stageColor[slot], r.stageColor[slot - 12]) << slot;
  // Stage 7 takes colour (7 - 6) % 6 = 1, the same as the colosseum.
  EXPECT_EQ(r.OpponentStageColor[7], Color::Bytes(255, 165, 170));

  ASSERT_EQ(r.OpponentSkinColor.size(), 80u);
  EXPECT_EQ(r.OpponentSkinColor[39], Color::Bytes(102, 153, 49));
  for (size_t i = 40; i < 50; ++i) EXPECT_EQ(r.OpponentSkinColor[i], r.EvilSkinColor) << i;
  for (size_t i = 50; i < 60; ++i) EXPECT_EQ(r.OpponentSkinColor[i], r.DemonicSkinColor) << i;
  // If the two colours were equal, the loops above could not tell a swapped range from a correct
  // one.
  EXPECT_NE(r.EvilSkinColor, r.DemonicSkinColor);
}

TEST_F(RosterTest, ReplayingTheNamesDoesNotExtendTheListTwice) {
  StartIn(true);
  // StartIn has already run this step once. The second run cuts the 80 keys back to 60 and adds
  // the 20 repeats again, and the last name must carry its prefix only once.
  roster().NameSetting();
  EXPECT_EQ(roster().opponentNameIDList.size(), 80u);
  EXPECT_EQ(roster().opponentName[79], L("infernal") + " " + L("golden_knight"));
}

}  // namespace
}  // namespace game
