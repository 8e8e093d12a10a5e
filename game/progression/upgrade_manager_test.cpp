/*
 * Plays the upgrade panel inside a scripted game scene and checks prices, gains, refusals and
 * hold-to-repeat. Each test calls Start first, then sets gold, gems or levels directly in the
 * static save and presses rows through UpgradeBtn or through queued button input. Results are read
 * back from the save, from the row texts and from the last message shown. Tests that edit a price
 * or a relic call UpdateUpgradeCost themselves, because the manager keeps its prices between
 * purchases.
 */
#include "game/progression/upgrade_manager.h"

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/option_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/upgrade_frame.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

// The scenario does not exist until Start runs, so game(), upgrades() and row() may only be used
// after it.
struct UpgradeTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> scenario;
  testing::Scenario& game() { return *scenario; }
  // The device language is set before the game starts, and options go in at construction. Panel 1
  // is then switched on and given a frame before a test reads any row.
  void Start(GameOptions options = {}) {
    scenario = std::make_unique<testing::Scenario>(options);
    game().device.language = engine::SystemLanguage::English;
    game().StartInGame();
    game().Frames(1);
    PanelOnOffManager::instance->PanelOnOff(1);
    game().Frames(1);
  }
  UpgradeManager& upgrades() { return *UpgradeManager::instance; }
  UpgradeFrame& row(int i) { return *upgrades().upgradeFrames[static_cast<size_t>(i)]; }
  const std::string& L(const char* key) { return LocalizationManager::Instance->GetLocalizedText(key); }
};

TEST_F(UpgradeTest, AFreshSaveShowsLevelOneAndTheStartPrices) {
  Start();
  const char* prices[] = {"10", "100", "100", "10", "10", "10", "10"};
  for (int i = 0; i < UpgradeManager::kRows; ++i) {
    EXPECT_EQ(row(i).levelText->text, "Lv.1") << i;
    EXPECT_EQ(row(i).btnText->text, prices[i]) << i;
  }
  // Chances are stored in tenths of a percent, so 1.0% is a stored 10 and one purchase makes it
  // 11.
  EXPECT_EQ(row(2).infoText02->text, "1.0% -> 1.1%");
  EXPECT_EQ(row(1).infoText02->text, "150% -> 151%");
  EXPECT_EQ(row(0).nameText->text, L("attack_power"));
}

TEST_F(UpgradeTest, ExactGoldBuysAndOneLessIsRefused) {
  Start();
  // One gold short of the price of 10: message 1 appears and the level stays put.
  DataCtrl::Gold = 9.0;
  upgrades().UpgradeBtn(0);
  EXPECT_EQ(MessageManager::instance->lastMessage(), 1);
  EXPECT_EQ(DataCtrl::PlayerPowerLv, 1);
  DataCtrl::Gold = 10.0;
  upgrades().UpgradeBtn(0);
  EXPECT_EQ(DataCtrl::Gold, 0.0);
  EXPECT_EQ(DataCtrl::PlayerPowerLv, 2);
  // The scene plays with balancing, whose shipped step makes the gain at level 1 the promised +1.
  EXPECT_EQ(DataCtrl::PlayerPower, 2.0);
  // The multiplier is a float widened to double, so the expected value must be built the same way;
  // a plain 1.03 differs by more than this comparison tolerates.
  EXPECT_DOUBLE_EQ(DataCtrl::PlayerPowerCost, 10 * static_cast<double>(1.03f));
  EXPECT_EQ(upgrades().upgradeCost()[0], 10);  // floor(10.3)
}

TEST_F(UpgradeTest, TheLastTenthOfCriticalChanceMaxesTheRowAndOpensSuperCritical) {
  Start();
  // 999 is 99.9%, one purchase away from the cap of 1000.
  DataCtrl::PlayerCriticalProbability = 999;
  DataCtrl::PlayerCriticalProbabilityCost = 5000.0;
  // The price was written straight into the save, so the manager's kept prices must be refreshed
  // before buying.
  upgrades().UpdateUpgradeCost();
  DataCtrl::Gold = 1e6;
  upgrades().UpgradeBtn(2);
  EXPECT_EQ(DataCtrl::PlayerCriticalProbability, 1000);
  // The purchase that reaches the cap also sets the starting price of the super critical chance
  // row, one growth step above the 5000 just paid.
  EXPECT_DOUBLE_EQ(DataCtrl::PlayerSuperCriticalProbabilityCost, 5000 * static_cast<double>(1.07f));
  game().Frames(1);
  EXPECT_EQ(row(2).infoText02->text, "100%");
  EXPECT_EQ(row(2).btnImage->spriteId, upgrades().btnYellow);
  EXPECT_FALSE(upgrades().lockImage[0]->activeSelf());
  // A maxed row refuses with its own message, 28, although plenty of gold is left.
  upgrades().UpgradeBtn(2);
  EXPECT_EQ(MessageManager::instance->lastMessage(), 28);
}

TEST_F(UpgradeTest, SuperCriticalPowerAlwaysCostsTenGems) {
  Start();
  DataCtrl::Gem = 9;
  upgrades().UpgradeBtn(5);
  EXPECT_EQ(MessageManager::instance->lastMessage(), 2);
  DataCtrl::Gem = 25;
  upgrades().UpgradeBtn(5);
  // The second purchase costs the same as the first: 25 - 10 - 10 leaves 5, and the level goes
  // from 1 to 3.
  upgrades().UpgradeBtn(5);
  EXPECT_EQ(DataCtrl::Gem, 5);
  EXPECT_EQ(DataCtrl::PlayerSuperCriticalPowerLv, 3);
}

TEST_F(UpgradeTest, TheCostRelicLowersThePricesShownAndCharged) {
  Start();
  // Setting the relic level does not touch the kept prices, hence the refresh on the next line.
  ItemManager::Instance->GetRelicSettingByID(7).SetLevel(100);
  upgrades().UpdateUpgradeCost();
  EXPECT_EQ(upgrades().upgradeCost()[0], 8);
  // With prices rounded down, a single factor giving 8 from 10 and 89 from 100 must be at least
  // 0.89 and below 0.9.
  EXPECT_EQ(upgrades().upgradeCost()[1], 89);
}

TEST_F(UpgradeTest, AShortTapBuysOnceAndAHoldBuysOncePerFrameAfterAFifthOfASecond) {
  Start();
  DataCtrl::Gold = 1e9;
  engine::Button* buy = game().engine().Find("upgradeFrames3/btnImage")->GetComponent<engine::Button>();
  game().engine().QueueInput([buy] { buy->Tap(); });
  game().Frames(1);
  EXPECT_EQ(DataCtrl::PlayerMaxHpLv, 2);
  // Waiting well past the hold delay shows that a finished tap leaves no repeat running.
  game().Seconds(0.5);
  EXPECT_EQ(DataCtrl::PlayerMaxHpLv, 2);

  game().engine().QueueInput([buy] { buy->Press(); });
  game().Frames(1);
  // Together with the frame before it, this stays short of the repeat, so the level must still be
  // 2.
  game().Seconds(0.19);
  EXPECT_EQ(DataCtrl::PlayerMaxHpLv, 2);
  game().Frames(12);
  const int held = DataCtrl::PlayerMaxHpLv;
  // Level 2 plus at least ten repeats within the twelve frames.
  EXPECT_GE(held, 12);
  game().engine().QueueInput([buy] { buy->Release(true); });  // the release is also a click: one more
  game().Frames(5);
  // Allows the click made by the release and one more purchase, but no repeat that goes on through
  // the five frames.
  EXPECT_LE(DataCtrl::PlayerMaxHpLv, held + 2);
}

TEST_F(UpgradeTest, AHoldThatRunsOutOfGoldKeepsRefusingAndChangesNothing) {
  Start();
  DataCtrl::Gold = 50.0;  // a few health levels' worth
  engine::Button* buy = game().engine().Find("upgradeFrames3/btnImage")->GetComponent<engine::Button>();
  game().engine().QueueInput([buy] { buy->Press(); });
  // Far longer than the 0.2 second delay, so the repeat has started and used up the gold by the
  // end.
  game().Seconds(1);
  const int level = DataCtrl::PlayerMaxHpLv;
  const double gold = DataCtrl::Gold;
  EXPECT_GT(level, 1);
  EXPECT_GE(gold, 0);
  // The gold left must be less than the next price, otherwise the hold stopped too early.
  EXPECT_LT(gold, upgrades().upgradeCost()[3]);
  const int shown = MessageManager::instance->requestCount();
  game().Frames(10);
  EXPECT_EQ(DataCtrl::PlayerMaxHpLv, level);
  EXPECT_EQ(DataCtrl::Gold, gold);
  EXPECT_EQ(MessageManager::instance->lastMessage(), 1);  // "not_enough_gold", again and again
  // At least one refusal for each of the ten frames.
  EXPECT_GE(MessageManager::instance->requestCount(), shown + 10);
  game().engine().QueueInput([buy] { buy->Release(true); });
  game().Frames(2);
  EXPECT_EQ(DataCtrl::PlayerMaxHpLv, level);
}

TEST_F(UpgradeTest, WithoutBalancingTheGainsAreFixed) {
  GameOptions options;
  // The override has to be among the options before the scenario is built, as Start passes them to
  // its constructor.
  options.remoteOverrides = {{"UseBalancing", "0"}};
  Start(options);
  DataCtrl::Gold = 1e6;
  upgrades().UpgradeBtn(0);
  upgrades().UpgradeBtn(3);
  upgrades().UpgradeBtn(1);
  EXPECT_EQ(DataCtrl::PlayerPower, 2.0);
  EXPECT_EQ(DataCtrl::PlayerMaxHp, 20.0);
  // One purchase adds 0.01 to the multiplier, from 150% to 151%.
  EXPECT_FLOAT_EQ(DataCtrl::PlayerCriticalPower, 1.51f);
}

// With the shipped balancing, the first purchase of each row gains what its row promised: the player's
// next-level totals, or the percentages of the preview.
TEST_F(UpgradeTest, WithTheShippedBalancingTheFirstPurchaseGainsWhatThePreviewShows) {
  Start();
  ASSERT_TRUE(GameConfig::Instance->useBalancing);
  DataCtrl::Gold = 1e9;
  DataCtrl::Gem = 100;
  const PlayerData& stats = *PlayerData::Instance;
  // The table holds pointers to live fields, so the same entry gives the value before and after a
  // purchase.
  const struct {
    int row;
    const double* total;     // the total the row's preview shows after the arrow ...
    const double* promised;  // ... and what it becomes
  } totals[] = {
      {0, &stats.playerPowerSum, &stats.powerNextLvSum},
      {3, &stats.playerMaxHpSum, &stats.hpNextLvSum},
      {4, &stats.playerMaxStaminaSum, &stats.staminaNextLvSum},
  };
  for (const auto& c : totals) {
    SCOPED_TRACE(c.row);
    // Copied before buying, since the purchase moves the preview on to the following level.
    const double promised = *c.promised;
    upgrades().UpgradeBtn(c.row);
    // The tolerance is relative, one millionth of the promised total, so it suits rows of
    // different size.
    EXPECT_NEAR(*c.total, promised, promised * 1e-6);
  }
  EXPECT_EQ(DataCtrl::PlayerPower, 2.0);
  EXPECT_EQ(DataCtrl::PlayerMaxHp, 20.0);
  EXPECT_EQ(DataCtrl::PlayerMaxStamina, 20.0);

  // The percentage rows: 150% -> 151% and 1.0% -> 1.1%.
  EXPECT_EQ(row(1).infoText02->text, "150% -> 151%");
  EXPECT_EQ(row(2).infoText02->text, "1.0% -> 1.1%");
  upgrades().UpgradeBtn(1);
  upgrades().UpgradeBtn(2);
  upgrades().UpgradeBtn(6);
  EXPECT_FLOAT_EQ(DataCtrl::PlayerCriticalPower, 1.51f);
  EXPECT_EQ(DataCtrl::PlayerCriticalProbability, 11);
  EXPECT_EQ(DataCtrl::PlayerSuperCriticalProbability, 11);
  // Super critical power is truncated to a whole number by the rules: +1, not the preview's +0.01.
  upgrades().UpgradeBtn(5);
  // 1.5 + 1, where the preview's step would have given 1.51.
  EXPECT_FLOAT_EQ(DataCtrl::PlayerSuperCriticalPower, 2.5f);
}

TEST_F(UpgradeTest, ChangingTheLanguageRenamesTheRows) {
  Start();
  OptionManager::Instance->SelectLanguage(static_cast<int>(GameLanguage::French));
  game().Frames(1);
  // The key is looked up after the switch, so the row is compared with the text of the language
  // now in use.
  EXPECT_EQ(row(3).nameText->text, L("health"));
  // Rules out a match between two empty texts.
  EXPECT_NE(L("health"), "");
}

}  // namespace
}  // namespace game
