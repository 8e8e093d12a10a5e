/*
 * Plays the boxes inside a whole running game instead of testing the manager alone. Each test
 * writes saved values, starts a game with the gacha panel open, then taps buttons by name or calls
 * the manager directly, and reads the outcome from DataCtrl, the scene nodes and the mission,
 * analytics and log records. Direct calls stand for clicks that a disabled button would not let
 * through. Expected numbers come from the level thresholds, the tier table and the pack prices.
 */
#include "game/progression/gacha_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <tuple>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/scripted_rewarded_video.h"
#include "game/core/data_ctrl.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/option_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/progression/gacha_button.h"
#include "game/progression/gacha_item_frame.h"
#include "game/progression/gacha_particle_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/testing/scenario.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/mmp/hx_mmp.h"

namespace game {
namespace {

// The scenario is empty until Start runs, and the helpers use it unchecked, so each test calls
// Start before anything else that needs the game. Calling it again in one test replaces the game
// with a fresh one.
struct GachaTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> scenario;
  testing::Scenario& game() { return *scenario; }
  GachaManager& gacha() { return *GachaManager::Instance; }

  // `setUp` writes the save before the game scene starts.
  template <typename SetUp>
  void Start(SetUp setUp, GameOptions options = {}) {
    scenario.reset();  // one game at a time: the saved values follow the running one
    scenario = std::make_unique<testing::Scenario>(options);
    // Fixed before the game starts, so that label checks do not depend on a default language.
    game().device.language = engine::SystemLanguage::English;
    setUp(game().prefs());
    game().StartInGame();
    game().Frames(1);
    // Panel 4 is the gacha panel. The frame before lets the scene start, the one after lets the
    // opened panel settle.
    PanelOnOffManager::instance->PanelOnOff(4);
    game().Frames(1);
  }
  void Start() {
    Start([](engine::PrefStore&) {});
  }
  // The name may also be a path to a child, as in "weaponGachaBtnRv/btnText".
  engine::Node& Node(std::string_view name) {
    engine::Node* node = game().engine().Find(name);
    EXPECT_NE(node, nullptr) << name;
    return *node;
  }
  engine::Button& ButtonOf(std::string_view name) { return *Node(name).GetComponent<engine::Button>(); }
  const std::string& TextOf(std::string_view name) { return Node(name).GetComponent<engine::Text>()->text; }
  // The tap goes through the input queue and one frame is run, so its effects can be checked as
  // soon as this returns.
  void Tap(std::string_view name) {
    engine::Button& button = ButtonOf(name);
    game().engine().QueueInput([&button] { button.Tap(); });
    game().Frames(1);
  }
  int Tiles() { return static_cast<int>(gacha().resultTiles().size()); }
};

TEST_F(GachaTest, TenGemsBuyOneWeaponAndTheSeedDecidesItsRank) {
  std::string rank;
  // Two complete games with the same default options, hence the same seed. The first run notes the
  // rank and the second must draw it again.
  for (int run = 0; run < 2; ++run) {
    Start([](engine::PrefStore& prefs) { prefs.SetInt("gem", 10); });
    int purchases = 0;
    // The event is static and outlives each game, so the counter and its subscription are made
    // anew for each run.
    auto subscription = GachaManager::gachaPurchased.Subscribe([&purchases] { ++purchases; });
    Tap("weaponGachaBtn1");
    EXPECT_EQ(DataCtrl::Gem, 0);
    EXPECT_EQ(DataCtrl::WeaponGachaSum, 1);
    ASSERT_EQ(Tiles(), 1);
    EXPECT_TRUE(Node("gachaResultPanel").activeSelf());
    EXPECT_EQ(purchases, 1);  // a weapon draw is announced once
    EXPECT_EQ(DailyMissionManager::instance->ReportedProgress("D_Gacha_Weapon_Box"), 1);
    EXPECT_EQ(DailyMissionManager::instance->ReportedProgress("D_Roll_10_box"), 1);
    const GachaItemFrame& tile = *gacha().resultTiles()[0];
    EXPECT_EQ(tile.node().localScale.x, 2);  // a single draw shows one big tile
    const std::string drawn(ItemRankName(tile.id()));
    if (run == 0) rank = drawn;
    EXPECT_EQ(drawn, rank) << "the same seed draws the same rank";
    EXPECT_EQ(TextOf("relaunchBtnText"), "x10");
  }
}

TEST_F(GachaTest, AGemPurchaseIsReportedToAnalyticsAndAttribution) {
  Start([](engine::PrefStore& prefs) { prefs.SetInt("gem", 500); });
  // Set after Start, since the manager does not exist earlier. Three different tokens would show
  // up a wrong index.
  gacha().attributionEventTokens = {"weaponToken", "costumeToken", "relicToken"};
  std::vector<std::pair<std::string, float>> design;
  std::vector<std::string> attribution;
  auto onDesign = halvex::HXAnalytics::Callbacks()->OnSendDesignEventSimple.Subscribe(
      [&design](const std::string& id, float value) { design.emplace_back(id, value); });
  auto onAttribution = halvex::HXMMP::OnTrackSimpleEvent.Subscribe(
      [&attribution](const std::string& token) { attribution.push_back(token); });
  // Eleven relics cost 500, exactly the gems in the save.
  Tap("relicGachaBtn11");
  EXPECT_EQ(attribution, std::vector<std::string>{"relicToken"});
  // Searched for rather than compared as a whole list, because other design events may be sent
  // too; the attribution list above must hold exactly one token.
  EXPECT_NE(std::find(design.begin(), design.end(), std::pair<std::string, float>{"Gacha:Relic", 11.0f}),
            design.end());
  EXPECT_EQ(DailyMissionManager::instance->ReportedProgress("D_Gacha_Relic_Box"), 1);
}

// The item button's red dot lights as soon as a draw makes a combine possible, not at the next visit
// to the item panel.
TEST_F(GachaTest, ADrawThatCompletesFiveCopiesLightsTheItemButtonsDot) {
  for (GachaType type : {GachaType::Weapon, GachaType::Costume}) {
    const bool weapon = type == GachaType::Weapon;
    SCOPED_TRACE(weapon ? "weapon" : "costume");
    Start([weapon](engine::PrefStore& prefs) {
      prefs.SetInt("gem", 1000);
      // Four copies each of the two lowest ranks. At level 1 a draw is E up to roll 470 and D up
      // to 800, so each draw completes a set of five with 80% chance, and eleven draws all miss
      // with a chance of about 2 in 100 million.
      prefs.SetInt(weapon ? "weaponSumD" : "costumeSumD", 4);
      prefs.SetInt(weapon ? "weaponSumE" : "costumeSumE", 4);
    });
    const char* dot = weapon ? "callIconItem0" : "callIconItem1";
    // The dot must be off beforehand, or the check after the draw would prove nothing.
    ASSERT_FALSE(Node(dot).activeSelf());
    gacha().OnGachaButtonClicked(type, 11, false, 100);
    game().Frames(1);
    EXPECT_TRUE(Node(dot).activeSelf());
  }
}

// 299 is the last sum of level 1. Eleven more make 310, which is 10 into a level 2 that spans 1000
// - 300 = 700.
TEST_F(GachaTest, ElevenDrawsAt299RaiseTheWeaponLevelAndTheGaugeStartsOver) {
  Start([](engine::PrefStore& prefs) {
    prefs.SetInt("gem", 100);
    prefs.SetInt("weaponGachaSum", 299);
  });
  EXPECT_EQ(TextOf("CurrentWeaponLvText"), "Lv.1");
  Tap("weaponGachaBtn11");
  EXPECT_EQ(DataCtrl::WeaponGachaSum, 310);
  EXPECT_EQ(DataCtrl::WeaponGachaLv, 2);
  EXPECT_EQ(TextOf("CurrentWeaponLvText"), "Lv.2");
  const engine::Slider& gauge = *gacha().LvSliderWeapon;
  EXPECT_EQ(gauge.maxValue, 700);
  EXPECT_EQ(gauge.value(), 10);
  EXPECT_EQ(Tiles(), 11);
  // Eleven tiles in rows of four, each at one and a half times its size.
  EXPECT_EQ(gacha().itemFrameContainerGrid->constraintCount, 4);
  EXPECT_EQ(gacha().resultTiles()[0]->node().localScale.x, 1.5f);
}

TEST_F(GachaTest, LevelsFollowTheThresholds) {
  Start();
  // Pairs sit on both sides of a border: 299 is the last sum of level 1 and 300 the first of level
  // 2. 16000 opens the top level, and 99999 shows that nothing lies beyond it.
  const std::pair<int, int> cases[] = {{0, 1},    {299, 1},  {300, 2},    {999, 2},    {1000, 3},  {1999, 3},
                                       {2000, 4}, {3000, 5}, {15999, 17}, {16000, 18}, {99999, 18}};
  for (auto [sum, level] : cases) EXPECT_EQ(gacha().GachaLevel(sum), level) << sum;
  DataCtrl::CostumeGachaSum = 20000;
  // Writing the sum by hand does not update the saved level. The gauge still shows 18, because it
  // works the level out from the sum.
  gacha().UpdateUI();
  EXPECT_EQ(TextOf("CurrentCostumeLvText"), "Lv.18");
  EXPECT_EQ(gacha().LvSliderCostume->value(), gacha().LvSliderCostume->maxValue);  // full at the top level
}

TEST_F(GachaTest, RollsFallIntoTheTierTableAndNeverPassTheTopRank) {
  Start();
  // The first and last roll of every tier, so a ceiling that is off by one is caught.
  const std::pair<int, int> rolls[] = {{1, 0},   {470, 0}, {471, 1}, {800, 1}, {801, 2}, {920, 2},
                                       {921, 3}, {980, 3}, {981, 4}, {995, 4}, {996, 5}, {1000, 5}};
  for (auto [roll, tier] : rolls) EXPECT_EQ(GachaManager::TierOfRoll(roll), tier) << roll;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // Level 3 adds 2 to tiers 0 to 5, giving ranks 2 to 7.
    const int rank = gacha().DrawRank(3, 29);
    EXPECT_GE(rank, 2);  // level 3 starts at rank C
    EXPECT_LE(rank, 7);  // and reaches SS
    seen.insert(rank);
    // Level 18 adds 17, so the upper tiers would pass 20 and must be held there.
    EXPECT_LE(gacha().DrawRank(18, 20), 20);
  }
  // Five of the six ranks are enough, which leaves room for the rarest tier: at 0.5% it is
  // expected only about 10 times in 2000 draws.
  EXPECT_GE(seen.size(), 5u);
}

TEST_F(GachaTest, TheSuperCriticalRelicWaitsForCertainCriticalHits) {
  Start();
  std::set<int> drawn;
  // With nine relics open, 500 draws make it next to impossible to miss one, so the set shows just
  // which ids can come up.
  for (int i = 0; i < 500; ++i) drawn.insert(gacha().DrawRelic());
  // Id 9 is the last relic, the one held back; the nine others, 0 to 8, must all have appeared.
  EXPECT_EQ(drawn.count(9), 0u);
  EXPECT_EQ(drawn.size(), 9u);
  // The value the draw treats as certain. From here the range takes in the last relic as well.
  DataCtrl::PlayerCriticalProbability = 1000;
  drawn.clear();
  for (int i = 0; i < 500; ++i) drawn.insert(gacha().DrawRelic());
  EXPECT_EQ(drawn.count(9), 1u);
}

TEST_F(GachaTest, TooFewGemsChangeNothingWhateverTheButtonSays) {
  // One gem short of the cheapest pack, a single weapon or costume at 10.
  Start([](engine::PrefStore& prefs) { prefs.SetInt("gem", 9); });
  for (const char* name : {"weaponGachaBtn1", "costumeGachaBtn11", "relicGachaBtn55"}) {
    EXPECT_FALSE(ButtonOf(name).interactable) << name;
  }
  // A stale button (or a script) asking anyway is refused with the gem message.
  gacha().OnGachaButtonClicked(GachaType::Weapon, 1, false, 10);
  EXPECT_EQ(DataCtrl::Gem, 9);
  EXPECT_EQ(DataCtrl::WeaponGachaSum, 0);
  EXPECT_EQ(MessageManager::instance->lastMessage(), 2);
  EXPECT_EQ(gacha().purchaseCount(), 0);

  // The relaunch repeats the last pack only while the gems last.
  DataCtrl::Gem = 15;
  // 15 gems pay for one pack of 10, and the 5 left are too few for a second.
  gacha().OnGachaButtonClicked(GachaType::Weapon, 1, false, 10);
  EXPECT_EQ(DataCtrl::Gem, 5);
  EXPECT_FALSE(gacha().relaunchBtn->interactable);
  // Called directly because the button is already off: the purchase check has to refuse on its
  // own.
  gacha().OnRelaunchBtnClicked();
  EXPECT_EQ(DataCtrl::Gem, 5);
  EXPECT_EQ(DataCtrl::WeaponGachaSum, 1);
}

TEST_F(GachaTest, ABoxTypeThatNamesNoBoxTakesNoGems) {
  Start([](engine::PrefStore& prefs) { prefs.SetInt("gem", 100); });
  // Empties the log, so the search below sees only lines written by the refused purchase.
  game().log.Take();
  // 7 lies outside the box types. Unchanged gems show that the type is tested before the price is
  // taken.
  gacha().OnGachaButtonClicked(static_cast<GachaType>(7), 1, false, 10);
  EXPECT_EQ(DataCtrl::Gem, 100);
  EXPECT_EQ(Tiles(), 0);
  EXPECT_EQ(gacha().purchaseCount(), 0);
  bool warned = false;
  for (const auto& line : game().log.Take()) warned |= line.text == "[GachaManager] GachaType undefined";
  EXPECT_TRUE(warned);
}

TEST_F(GachaTest, PacksLayTheirTilesOutBySize) {
  // Plenty of gems for both packs, so when the buy buttons are off below it is because of the
  // results and not the price.
  Start([](engine::PrefStore& prefs) { prefs.SetInt("gem", 5000); });
  Tap("costumeGachaBtn55");
  EXPECT_EQ(Tiles(), 55);
  EXPECT_EQ(gacha().itemFrameContainerGrid->constraintCount, 7);
  EXPECT_EQ(gacha().resultTiles()[0]->node().localScale.x, 1);
  EXPECT_EQ(DataCtrl::CostumeGachaSum, 55);
  // The buy buttons stay off while the results are up, and come back with the OK.
  EXPECT_FALSE(ButtonOf("weaponGachaBtn1").interactable);
  Tap("okBtn");
  EXPECT_FALSE(Node("gachaResultPanel").activeSelf());
  EXPECT_TRUE(ButtonOf("weaponGachaBtn1").interactable);
  // Relic tiles are white, carry no rank and never burst.
  Tap("relicGachaBtn11");
  for (const GachaItemFrame* tile : gacha().resultTiles()) {
    EXPECT_TRUE(tile->rankText->text.empty());
    EXPECT_FALSE(tile->particleManager->isParticle);
  }
}

TEST_F(GachaTest, TilesRevealThemselvesAndBetterItemsBurst) {
  Start([](engine::PrefStore& prefs) {
    prefs.SetInt("gem", 100);
    // Level 3 draws rank 2 at the least and the worn E weapon is rank 0, so all eleven tiles must
    // be marked to burst.
    prefs.SetInt("weaponGachaSum", 1000);  // level 3: every draw beats the E weapon worn
  });
  Tap("weaponGachaBtn11");
  for (const GachaItemFrame* tile : gacha().resultTiles()) {
    // Right after the tap no tile has turned yet, not even the first, whose delay is 0.
    EXPECT_FALSE(tile->revealed());
    EXPECT_TRUE(tile->particleManager->isParticle);
  }
  // The last of eleven tiles starts at 1.2 seconds, so two seconds cover them all.
  game().Seconds(2);
  for (const GachaItemFrame* tile : gacha().resultTiles()) EXPECT_TRUE(tile->revealed());
}

TEST_F(GachaTest, ResultsClosedEarlyLeaveNoBurstBehind) {
  Start([](engine::PrefStore& prefs) {
    prefs.SetInt("gem", 100);
    prefs.SetInt("weaponGachaSum", 1000);
  });
  Tap("weaponGachaBtn11");
  // Tiles start 0.12 seconds apart, so about five have started by now and the others are still
  // waiting.
  game().Seconds(0.5);  // a few tiles have burst
  Tap("okBtn");
  // Waits past the 1.2 seconds at which the last tile was due, so a burst set off after the panel
  // closed would be caught too.
  game().Seconds(2);
  for (const engine::Node* burst : ObjectPoolingManager::instance->gachaParticlePool_Medium) {
    EXPECT_FALSE(burst->activeSelf());
  }
}

TEST_F(GachaTest, TheOddsPanelNamesTheRanksOfTheBoxLevel) {
  // 1500 lies between 1000 and 2000, which is level 3. The overlay then lists ranks 7 down to 2,
  // SS to C, with the fixed shares beside them.
  Start([](engine::PrefStore& prefs) { prefs.SetInt("weaponGachaSum", 1500); });
  Tap("weaponProbBtn");
  EXPECT_TRUE(gacha().GachaProbabilityPanel->activeSelf());
  EXPECT_FALSE(gacha().LvSliderObj->activeSelf());
  const std::string& title = LocalizationManager::Text("weapon_box_prob");
  EXPECT_EQ(gacha().GachaProbabilityInfoText01->text,
            title + "\n\nSS: 0.5%\nS: 1.5%\nAA: 6%\nA: 12%\nB: 33%\nC: 47%\n");
  Tap("GachaProbabilityPanelOffBtn");
  EXPECT_FALSE(gacha().GachaProbabilityPanel->activeSelf());
  EXPECT_TRUE(gacha().LvSliderObj->activeSelf());
}

// The odds overlay belongs to the gacha panel: however the panel closes (its close button, another
// menu, the back key), it closes with it and the level gauges it covered come back.
TEST_F(GachaTest, TheOddsOverlayClosesWithItsPanel) {
  // Three ways to leave the panel. Each takes the fixture as an argument, so one loop can run the
  // same checks after all of them.
  const std::function<void(GachaTest&)> closers[] = {
      [](GachaTest& t) { t.Tap("gachaCloseBtn"); },
      [](GachaTest&) { PanelOnOffManager::instance->PanelOnOff(1); },
      [](GachaTest& t) {
        t.game().engine().QueueBackKey();
        t.game().Frames(1);
      },
  };
  for (size_t i = 0; i < std::size(closers); ++i) {
    SCOPED_TRACE(i);
    Start();
    Tap("weaponProbBtn");
    ASSERT_TRUE(Node("GachaProbabilityPanel").activeInHierarchy());
    ASSERT_FALSE(Node("LvSliderObj").activeInHierarchy());
    closers[i](*this);
    // Makes sure the panel really closed, so the next check is about the overlay following it.
    ASSERT_FALSE(Node("gachaPanel").activeSelf());
    // Looks at the overlay's own flag: under a hidden panel it would be invisible anyway, and a
    // flag left on would only show at the next opening.
    EXPECT_FALSE(Node("GachaProbabilityPanel").activeSelf());
    PanelOnOffManager::instance->PanelOnOff(4);
    game().Frames(1);
    EXPECT_FALSE(Node("GachaProbabilityPanel").activeInHierarchy());
    EXPECT_TRUE(Node("LvSliderObj").activeInHierarchy());
    Tap("weaponProbBtn");  // and it opens again as before
    EXPECT_TRUE(Node("GachaProbabilityPanel").activeInHierarchy());
    EXPECT_FALSE(Node("LvSliderObj").activeInHierarchy());
  }
}

TEST_F(GachaTest, WithoutAnAdNetworkTheFreeDrawIsUnavailable) {
  Start();
  EXPECT_FALSE(ButtonOf("weaponGachaBtnRv").interactable);
  // No scripted video exists in this test. The click is made past the disabled button, so the
  // manager itself has to turn it down.
  gacha().OnGachaButtonClicked(GachaType::Weapon, 1, true, 10);
  EXPECT_EQ(Tiles(), 0);
  EXPECT_EQ(DataCtrl::AdsSum, 0);
}

TEST_F(GachaTest, AFreeDrawCountsOnlyOnceTheVideoWasWatched) {
  // Made before Start, so a video is already on offer when the buttons are first set up.
  ScriptedRewardedVideo videos;
  Start();
  int purchases = 0;
  std::vector<std::string> events;
  auto onPurchase = GachaManager::gachaPurchased.Subscribe([&purchases] { ++purchases; });
  auto* analytics = halvex::HXAnalytics::Callbacks();
  ASSERT_NE(analytics, nullptr);
  auto onEvent = analytics->OnSendDesignEventSimple.Subscribe(
      [&events](const std::string& id, float) { events.push_back(id); });

  // Closed early: nothing is granted and nothing is announced.
  ASSERT_TRUE(ButtonOf("weaponGachaBtnRv").interactable);
  Tap("weaponGachaBtnRv");
  // The tap must only start the video; the draw and the announcement wait for its end.
  ASSERT_TRUE(videos.playing().has_value());
  EXPECT_EQ(*videos.playing(), AdPlacement::AdsWeaponGacha);
  EXPECT_EQ(purchases, 0);
  // Ends the video without the reward, which takes the second callback and hands the buttons back.
  videos.Close();
  game().Frames(1);
  EXPECT_EQ(Tiles(), 0);
  EXPECT_EQ(DataCtrl::AdsSum, 0);
  EXPECT_EQ(purchases, 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Gacha:RV_Weapon"), 0);

  // Watched: one free draw, the five-minute cool-down on the button, the purchase announced once.
  gacha().OpenPanel();
  Tap("weaponGachaBtnRv");
  videos.Complete();
  // No frame is run after the video completes: the draw is made inside its callback, so the tile
  // is there at once.
  EXPECT_EQ(Tiles(), 1);
  EXPECT_EQ(DataCtrl::AdsSum, 1);
  EXPECT_EQ(DataCtrl::AdsGachaWeaponRemainTime, 300);
  EXPECT_EQ(DataCtrl::WeaponGachaSum, 0);  // free draws do not raise the box level
  EXPECT_EQ(purchases, 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Gacha:RV_Weapon"), 1);
  EXPECT_EQ(DailyMissionManager::instance->ReportedProgress("D_Watch_Ads"), 1);
  EXPECT_EQ(TextOf("weaponGachaBtnRv/btnText"), "5:00");
  // One second is one step of the cool-down routine, from 300 to 299, and the label follows in the
  // same step.
  game().Seconds(1);
  EXPECT_EQ(TextOf("weaponGachaBtnRv/btnText"), "4:59");
  EXPECT_EQ(DataCtrl::AdsGachaWeaponRemainTime, 299);
  EXPECT_FALSE(ButtonOf("weaponGachaBtnRv").interactable);
}

TEST_F(GachaTest, AChangeOfLanguageRelabelsTheBoxesAndButtons) {
  Start();
  ASSERT_NE(OptionManager::Instance, nullptr);
  // Picks the language through the option manager, so the labels must change by its event, with no
  // refresh called here.
  OptionManager::Instance->SelectLanguage(static_cast<int>(GameLanguage::Korean));
  EXPECT_EQ(TextOf("weaponGachaName"), LocalizationManager::Text("weapon_box"));
  EXPECT_EQ(TextOf("weaponGachaBtn11/infoText"), LocalizationManager::Text("open_x_11"));
  // A fixed Korean text as well, because the comparison above would also hold if both sides had
  // stayed in English.
  EXPECT_EQ(TextOf("weaponGachaBtn11/infoText"), "x11 열기");
}

TEST_F(GachaTest, ButtonsNameTheirPackAndPrice) {
  // Exactly the price of 55 relics, which shows that having just enough gems leaves the button on.
  Start([](engine::PrefStore& prefs) { prefs.SetInt("gem", 2500); });
  EXPECT_EQ(TextOf("relicGachaBtn55/btnText"), "x2,500");
  EXPECT_EQ(TextOf("relicGachaBtn55/infoText"), LocalizationManager::Text("open_x_55"));
  EXPECT_EQ(TextOf("weaponGachaBtnRv/infoText"), LocalizationManager::Text("free"));
  EXPECT_TRUE(ButtonOf("relicGachaBtn55").interactable);
  // 245 seconds are 4 minutes and 5 seconds; the seconds keep two digits.
  EXPECT_EQ(GachaButton::CoolDownText(245), "4:05");
  // Weapons and costumes cost 10 for one, 100 for eleven and 500 for fifty-five, relics five times
  // that. Seven is not a pack size and gets the price of a single draw.
  const std::tuple<GachaType, int, int> prices[] = {
      {GachaType::Weapon, 1, 10}, {GachaType::Costume, 11, 100}, {GachaType::Weapon, 55, 500},
      {GachaType::Relic, 1, 50},  {GachaType::Relic, 11, 500},   {GachaType::Relic, 7, 50}};
  for (auto [type, amount, price] : prices) EXPECT_EQ(GachaButton::Price(type, amount), price) << amount;
}

}  // namespace
}  // namespace game
