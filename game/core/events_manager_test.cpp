/*
 * Drives the gold, gem and progression operations inside a running game scene and checks what a
 * change leaves behind: the saved balance, the currency events, the mission counts and the
 * analytics events. The fixture starts the scene, then subscribes handlers that copy what they
 * receive into its lists and counters. A test sets a starting balance through DataCtrl, makes its
 * change through EventsManager and reads those records back. Googletest builds a new fixture for
 * each test, so the lists and counters start empty.
 */
#include "game/core/events_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/store/pref_store.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/testing/scenario.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

using halvex::HXEventFields;
using halvex::HXValue;

// Owns copies of the callback's arguments, which arrive as references and may not outlive the
// call.
struct DesignEvent {
  std::string id;
  HXEventFields fields;
  float value;
};

struct ProgressionEvent {
  halvex::LevelStatus status;
  std::string prog01, prog02;
  int score;
};

// The game scene with every report of the analytics module and every currency event recorded.
struct EventsManagerTest : ::testing::Test {
  // Declared first because store is initialised from it; it is also destroyed after the members
  // below.
  testing::Scenario game;
  engine::PrefStore& store = game.prefs();
  std::vector<DesignEvent> design;
  std::vector<ProgressionEvent> progression;
  int goldRaised = 0, gemRaised = 0;
  // The balance as read inside the handler, which shows whether the event came before or after the
  // save.
  std::vector<double> goldSeenByHandler;
  // Declared last, so destroyed first, while the lists and counters the handlers write to still
  // exist.
  std::vector<engine::Subscription> subscriptions;

  EventsManagerTest() {
    game.StartInGame();
    game.Frames(2);
    // Subscribing after the scene has started keeps start-up reports out of the lists, so the
    // sizes count just the test's own changes.
    halvex::HXAnalyticsCallbacks* callbacks = halvex::HXAnalytics::Callbacks();
    subscriptions.push_back(callbacks->OnSendDesignEventDictio.Subscribe(
        [this](const std::string& id, const HXEventFields& fields, float value) {
          design.push_back({id, fields, value});
        }));
    subscriptions.push_back(callbacks->OnSendProgressionEvent02.Subscribe(
        [this](halvex::LevelStatus status, const std::string& a, const std::string& b, int score) {
          progression.push_back({status, a, b, score});
        }));
    subscriptions.push_back(EventsManager::OnGoldValueChanged.Subscribe([this] {
      ++goldRaised;
      goldSeenByHandler.push_back(DataCtrl::Gold);
    }));
    subscriptions.push_back(EventsManager::OnGemValueChanged.Subscribe([this] { ++gemRaised; }));
    // The setting defaults to false, and tests that index into design need the resource events
    // sent.
    GameConfig::Instance->resourceEvents = true;
  }

  // What the missions were told in this scene; a mission told 0 is present with 0.
  nlohmann::ordered_json Reported() const {
    // The counts come back by value, so a result taken before a change stays as it was and can be
    // compared with a later one.
    engine::Inspector inspector;
    DailyMissionManager::instance->Inspect(inspector);
    return inspector.fields()["reported"];
  }
};

HXValue Text(const char* text) {
  return std::string(text);
}

TEST_F(EventsManagerTest, SpendingGoldSavesRaisesReportsASinkAndCountsTheCoins) {
  // Assigning the balance directly raises nothing: goldRaised is still expected to be 1 after the
  // change below.
  DataCtrl::Gold = 100.0;
  EventsManager::GoldValueChanged(-10, "upgrade_power");

  EXPECT_EQ(DataCtrl::Gold, 90.0);
  EXPECT_EQ(game.prefs().GetString("gold"), "90");
  EXPECT_EQ(goldRaised, 1);
  EXPECT_EQ(goldSeenByHandler, std::vector<double>{90.0});  // raised after the save
  EXPECT_EQ(gemRaised, 0);

  ASSERT_EQ(design.size(), 1u);
  EXPECT_EQ(design[0].id, "Resource");
  EXPECT_EQ(design[0].value, 0.0f);
  // The whole map is compared, so an extra or missing field fails too. The amount -10 is -1.000
  // with exponent 1, and the remaining 90 is 9.000 with exponent 1.
  const HXEventFields expected = {
      {"TransactionType", Text("Sink")},
      {"ResourceName", Text("Gold")},
      {"TransactionObject", Text("upgrade_power")},
      {"TransactionEnvironment", Text("Gameplay")},
      {"Amount", Text("-1.000")},
      {"AmountMagnitude", 1.0},
      {"RemainingBalance", Text("9.000")},
      {"RemainingBalanceMagnitude", 1.0},
      {"CurrentProgression01", Text("1_Bronze")},
      {"CurrentProgression02", Text("1_drunkard_fighter")},
      {"CurrentProgression03", Text("")},
  };
  EXPECT_EQ(design[0].fields, expected);
  // Spending is counted as a positive number, and the gain mission is absent rather than present
  // with 0.
  EXPECT_EQ(Reported(), nlohmann::ordered_json({{"D_Spend_Coins", 10.0}}));
}

TEST_F(EventsManagerTest, GoldMissionsCountTheNearestWholeCoinWithHalvesToEven) {
  // 2.5 giving 2 while 3.5 gives 4 tells halves-to-even from rounding up. Counts add up across the
  // cases, so 1e20 has to stay last of the gains: doubles of that size are 16384 apart, and a
  // later gain of 2 would vanish from the difference.
  const struct {
    double value;
    const char* mission;
    double counted;
  } cases[] = {
      {0.5, "D_Gain_Coins", 0},   {1.5, "D_Gain_Coins", 2}, {2.5, "D_Gain_Coins", 2},
      {3.5, "D_Gain_Coins", 4},   {2.6, "D_Gain_Coins", 3}, {-2.5, "D_Spend_Coins", 2},
      {-0.4, "D_Spend_Coins", 0}, {0, "D_Spend_Coins", 0},  {1e20, "D_Gain_Coins", 1e20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const nlohmann::ordered_json before = Reported();
    const double had = before.value(c.mission, 0.0);
    EventsManager::GoldValueChanged(c.value, "opponent_defeat");
    const nlohmann::ordered_json after = Reported();
    // A change that rounds to 0 must still reach its mission, which a difference of 0 alone would
    // not show.
    ASSERT_TRUE(after.contains(c.mission));
    EXPECT_EQ(after[c.mission].get<double>() - had, c.counted);
    const char* other = std::string_view(c.mission) == "D_Gain_Coins" ? "D_Spend_Coins" : "D_Gain_Coins";
    EXPECT_EQ(after.value(other, 0.0), before.value(other, 0.0));
  }
  // The change of 0 raises the event as well.
  EXPECT_EQ(goldRaised, static_cast<int>(std::size(cases)));
}

TEST_F(EventsManagerTest, GemChangesCountGainsAndSpendingsAndNeverClampAtZero) {
  DataCtrl::Gem = 10;
  EventsManager::GemValueChanged(25, "daily_mission");
  // 10 + 25 - 40 leaves -5 in the store.
  EventsManager::GemValueChanged(-40, "gacha_panel");
  // The change itself is not clamped; a negative balance reads as 0, which the game can use.
  EXPECT_EQ(store.GetInt("gem"), -5);
  EXPECT_EQ(DataCtrl::Gem, 0);
  EXPECT_EQ(gemRaised, 2);
  EXPECT_EQ(goldRaised, 0);
  EXPECT_EQ(Reported(), nlohmann::ordered_json({{"D_Gain_Gems", 25.0}, {"D_Spend_Gems", 40.0}}));
  ASSERT_EQ(design.size(), 2u);
  EXPECT_EQ(design[1].fields.at("TransactionType"), Text("Sink"));
  EXPECT_EQ(design[1].fields.at("ResourceName"), Text("Gem"));
  EXPECT_EQ(design[1].fields.at("Amount"), Text("-4.000"));
  // The event carries the balance as the game reads it, 0, not the stored -5.
  EXPECT_EQ(design[1].fields.at("RemainingBalance"), Text("0.000"));
}

TEST_F(EventsManagerTest, AGemChangeOfZeroIsASourceThatSpendsNothing) {
  DataCtrl::Gem = 7;
  EventsManager::GemValueChanged(0, "daily_reward");
  EXPECT_EQ(DataCtrl::Gem, 7);
  EXPECT_EQ(gemRaised, 1);
  // Zero counts as spending for the missions although the analytics event below calls it a source.
  EXPECT_EQ(Reported(), nlohmann::ordered_json({{"D_Spend_Gems", 0.0}}));
  // -0.0 compares equal to 0.0, so the check above would miss a sign left by negating the zero.
  EXPECT_FALSE(std::signbit(Reported()["D_Spend_Gems"].get<double>()));
  ASSERT_EQ(design.size(), 1u);
  EXPECT_EQ(design[0].fields.at("TransactionType"), Text("Source"));
  EXPECT_EQ(design[0].fields.at("Amount"), Text("0.000"));
  EXPECT_EQ(design[0].fields.at("AmountMagnitude"), HXValue(0.0));
  EXPECT_EQ(design[0].fields.at("RemainingBalance"), Text("7.000"));
}

TEST_F(EventsManagerTest, AmountsAreShownAsMantissaAndExponent) {
  const struct {
    double amount;
    const char* mantissa;
    double magnitude;
  } cases[] = {
      {1234.5, "1.235", 3},
      {-10, "-1.000", 1},
      {0.25, "2.500", -1},
      {4.2e150, "4.200", 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    // Events pile up across the cases, and the checks read index 0.
    design.clear();
    // Starting from 0 makes the new balance equal the amount, so one mantissa serves both fields
    // for a gain.
    DataCtrl::Gold = 0.0;
    EventsManager::GoldValueChanged(c.amount, "challenge_result");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].fields.at("Amount"), Text(c.mantissa));
    EXPECT_EQ(design[0].fields.at("AmountMagnitude"), HXValue(c.magnitude));
    // A negative balance reads as 0 gold.
    EXPECT_EQ(design[0].fields.at("RemainingBalance"), Text(c.amount < 0 ? "0.000" : c.mantissa));
    EXPECT_EQ(design[0].fields.at("TransactionType"), Text(c.amount < 0 ? "Sink" : "Source"));
  }
}

TEST_F(EventsManagerTest, WithResourceEventsOffNothingIsSentButEverythingElseHappens) {
  GameConfig::Instance->resourceEvents = false;
  DataCtrl::Gold = 5.0;
  DataCtrl::Gem = 5;
  EventsManager::GoldValueChanged(1.5, "goldmode_attack");
  EventsManager::GemValueChanged(3, "ads_random_gem");
  EXPECT_TRUE(design.empty());
  EXPECT_EQ(DataCtrl::Gold, 6.5);
  EXPECT_EQ(DataCtrl::Gem, 8);
  EXPECT_EQ(goldRaised, 1);
  EXPECT_EQ(gemRaised, 1);
  // The balance gains exactly 1.5, while the mission counts it as 2.
  EXPECT_EQ(Reported(), nlohmann::ordered_json({{"D_Gain_Coins", 2.0}, {"D_Gain_Gems", 3.0}}));
}

TEST_F(EventsManagerTest, AGainThatWouldOverflowTheBalanceKeepsItAndReportsTheKeptBalance) {
  // A finite amount that overflows the balance: the infinity is not saved, the balance stays, and the
  // resource event reports the balance the save kept.
  DataCtrl::Gold = std::numeric_limits<double>::max();
  EventsManager::GoldValueChanged(std::numeric_limits<double>::max(), "opponent_defeat");
  // The starting value reads back with 15 significant digits. They end in 31 because rounding up
  // to 32 would pass the largest double.
  EXPECT_EQ(DataCtrl::Gold.Get(), 1.79769313486231E+308);
  EXPECT_TRUE(game.log.Contains("[DATA] Saved value \"gold\" was not written"));
  // The mission is told the full amount even though the balance did not grow.
  EXPECT_EQ(Reported()["D_Gain_Coins"].get<double>(), std::numeric_limits<double>::max());
  EXPECT_EQ(goldRaised, 1);
  EXPECT_EQ(design.size(), 1u);
}

TEST_F(EventsManagerTest, ANonFiniteGoldAmountIsRefusedAndChangesNothing) {
  const double amounts[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (double amount : amounts) {
    SCOPED_TRACE(amount);
    DataCtrl::Gold = 10.0;
    const nlohmann::ordered_json missions = Reported();
    EventsManager::GoldValueChanged(amount, "opponent_defeat");
    EXPECT_EQ(DataCtrl::Gold, 10.0);
    EXPECT_EQ(game.prefs().GetString("gold"), "10");
    EXPECT_EQ(Reported(), missions);
    EXPECT_TRUE(game.log.Contains("[CURRENCY] A gold change of"));
  }
  // A refused amount raises no event, unlike the overflowing gain, which keeps the balance but
  // still raises one.
  EXPECT_EQ(goldRaised, 0);
  EXPECT_TRUE(design.empty());
}

TEST_F(EventsManagerTest, GemsStopAtTheLimitOfTheirCounter) {
  DataCtrl::Gem = std::numeric_limits<int>::max() - 5;
  EventsManager::GemValueChanged(10, "premium_daily_gems");
  EXPECT_EQ(DataCtrl::Gem, std::numeric_limits<int>::max());
  EXPECT_TRUE(game.log.Contains("[CURRENCY] Gems stop at"));
  DataCtrl::Gem = 1;
  // 1 plus the minimum is -2147483647, which fits, so nothing saturates here. The spent magnitude,
  // 2147483648, is one more than an int can hold and has to be counted in a wider type.
  EventsManager::GemValueChanged(std::numeric_limits<int>::min(), "gacha_panel");
  EXPECT_EQ(store.GetInt("gem"), std::numeric_limits<int>::min() + 1);
  EXPECT_EQ(DataCtrl::Gem, 0);
  EXPECT_EQ(Reported()["D_Spend_Gems"].get<double>(), 2147483648.0);
}

TEST_F(EventsManagerTest, ProgressionTextsFollowTheRungRankAndName) {
  DataCtrl::ChallengeLv = 5;
  DataCtrl::SetEnemyChallengeRankLevel(5, 1);
  EventsManager::SendProgressionEvent(2, 5);
  ASSERT_EQ(progression.size(), 1u);
  EXPECT_EQ(progression[0].status, halvex::LevelStatus::Complete);
  EXPECT_EQ(progression[0].prog01, "2_Silver");
  EXPECT_EQ(progression[0].prog02, "5_miner");
  EXPECT_EQ(progression[0].score, -1);

  // No opponent is passed here, so the progression fields follow ChallengeLv, set to 5 above.
  EventsManager::GemValueChanged(1, "achieve_challengeLvl");
  ASSERT_EQ(design.size(), 1u);
  EXPECT_EQ(design[0].fields.at("CurrentProgression01"), Text("2_Silver"));
  EXPECT_EQ(design[0].fields.at("CurrentProgression02"), Text("5_miner"));

  const struct {
    int rank;
    const char* text;
  } ranks[] = {{0, "1_Bronze"}, {1, "2_Silver"}, {2, "3_Gold"}, {3, "Unknown"}, {-1, "1_Bronze"}};
  // Opponent 7 is not the current rung, so the text must come from the argument. Ranks outside 0
  // to 2 differ by side: 3 gives Unknown, -1 gives the lowest rank.
  for (const auto& r : ranks) {
    DataCtrl::SetEnemyChallengeRankLevel(7, r.rank);
    EXPECT_EQ(EventsManager::RankText(7), r.text) << r.rank;
  }
  EXPECT_EQ(EventsManager::NameText(3), "3_shepherd");
  EXPECT_EQ(EventsManager::NameText(40), "40_???");
  EXPECT_EQ(EventsManager::NameText(60), "60_Unknown");  // beyond the classic roster
  // An index outside the roster keeps its number, sign included; just the name part falls back.
  EXPECT_EQ(EventsManager::NameText(-1), "-1_Unknown");
}

}  // namespace
}  // namespace game
