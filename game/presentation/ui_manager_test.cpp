/*
 * Drives the HUD through a simulated game rather than calling it in isolation. The fixture starts
 * a game in English and runs one frame. Each test then changes the shared state the HUD reads,
 * such as DataCtrl values or the opponent's hit points, lets frames or seconds pass, and checks
 * the resulting texts, bar values and visibility. Some tests call a HUD method directly instead,
 * to control the frame length or to skip the wait for a frame.
 */
#include "game/presentation/ui_manager.h"

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_controller.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

// The language is set before StartInGame so that start-up already sees English. The hud() accessor
// dereferences the singleton without a check, so it is only usable once the scenario has created
// the UIManager.
struct HudTest : ::testing::Test {
  testing::Scenario game;
  HudTest() {
    game.device.language = engine::SystemLanguage::English;
    game.StartInGame();
    game.Frames(1);
  }
  UIManager& hud() { return *UIManager::instance; }
};

TEST_F(HudTest, StartKeepsTheScreenAwakeAt120FramesAndShowsTheCounters) {
  EXPECT_TRUE(game.device.keepAwake);
  EXPECT_EQ(game.device.targetFrameRate, 120);
  EXPECT_EQ(hud().LvText->text, "Lv.1");
  EXPECT_EQ(hud().GoldText->text, "0");
  // 12345.9 loses its fraction first and then shortens to 12.3K. The event is raised directly,
  // with no frame in between, so the counter has to follow the event itself.
  EventsManager::GoldValueChanged(12345.9, "opponent_defeat");
  EXPECT_EQ(hud().GoldText->text, "12.3K");  // floored, then shortened
  EventsManager::GemValueChanged(40, "daily_reward");
  EXPECT_EQ(hud().GemText->text, "40");
}

TEST_F(HudTest, TheOpponentBarReadsHundredZeroOrTwoDecimals) {
  OpponentManager& opponent = *OpponentManager::instance;
  game.Frames(1);
  EXPECT_EQ(hud().OpponentHpSliderText->text, "100%");
  // Half of the maximum gives 50.00%, which shows that the two decimals stay even when they are
  // zero. Only the full and the empty bar drop them.
  opponent.opponentHp = opponent.opponentMaxHp / 2;
  game.Frames(1);
  EXPECT_EQ(hud().OpponentHpSliderText->text, "50.00%");
  // Hit points can fall below zero after a heavy hit; the text must then read 0% and not a
  // negative share.
  opponent.opponentHp = -3;
  game.Frames(1);
  EXPECT_EQ(hud().OpponentHpSliderText->text, "0%");
  // Nothing to fight yet: 0 of 0 is none left, the later of the two overrides.
  opponent.opponentHp = opponent.opponentMaxHp = 0;
  game.Frames(1);
  EXPECT_EQ(hud().OpponentHpSliderText->text, "0%");
}

TEST_F(HudTest, TheWhiteBarTrailsAndNeverEndsBelowTheFrontBar) {
  OpponentManager& opponent = *OpponentManager::instance;
  opponent.opponentHp = 5;  // of 15
  // The gap is 15 - 5 = 10 and the bar closes it at twice the gap per second, so 0.1 s moves it by
  // 2 and leaves 13.
  hud().UpdatePlayerHpSlider(0.1f);
  const float after = hud().OpponentHpWhiteBackSlider->value();
  EXPECT_LT(after, 15.0f);
  EXPECT_GT(after, 5.0f);
  EXPECT_NEAR(after, 15.0f - 2 * 10.0f * 0.1f, 1e-4f);
  // From 13 the gap is 8, and 2 * 8 * 0.8 = 12.8 would carry the bar down to 0.2, below the front
  // bar at 5.
  hud().UpdatePlayerHpSlider(0.8f);  // a long frame would overshoot: it stops at the front bar
  EXPECT_EQ(hud().OpponentHpWhiteBackSlider->value(), 5.0f);
  opponent.opponentHp = 12;
  hud().UpdatePlayerHpSlider(0.016f);
  EXPECT_EQ(hud().OpponentHpWhiteBackSlider->value(), 12.0f);  // up at once
}

TEST_F(HudTest, TheExpBarScalesPerHundredLevelsAndTheLevelTextShowsTheMaximum) {
  EXPECT_EQ(UIManager::ExpScale(99), 1.0);
  EXPECT_EQ(UIManager::ExpScale(100), static_cast<double>(1e-30f));
  // Level 250 holds two full hundreds, so the factor applies twice. The result is near 1e-60,
  // which a float cannot hold, hence the doubles.
  EXPECT_EQ(UIManager::ExpScale(250), static_cast<double>(1e-30f) * static_cast<double>(1e-30f));
  DataCtrl::PlayerLvl = 1000;
  hud().LvTextUpdate();
  hud().ExpSliderSetting();
  EXPECT_EQ(hud().LvText->text, "Lv.1000(Max)");
  // The table is indexed from zero, so the entry for level 1000 is lvExp[999].
  EXPECT_DOUBLE_EQ(hud().maxExpValue, GameManager::instance->lvExp[999] * UIManager::ExpScale(1000));
}

TEST_F(HudTest, ASecondGoldPopUpKeepsTheTextForAFullSecondAfterIt) {
  hud().GoldAddAmountText->text = "+10";
  hud().GoldUIOff();
  game.Seconds(0.6);
  hud().GoldAddAmountText->text = "+20";
  hud().GoldUIOff();
  // 1.2 s have now passed since the first pop-up, whose own second ended at 1.0. The text survives
  // only if the second call replaced that pending clear. The new one is due at 1.6, before the
  // last check at 1.7.
  game.Seconds(0.6);
  EXPECT_EQ(hud().GoldAddAmountText->text, "+20");
  game.Seconds(0.5);
  EXPECT_EQ(hud().GoldAddAmountText->text, "");
}

TEST_F(HudTest, TheChallengeCoolDownShowsItsSecondsOnAGreyButton) {
  DataCtrl::ChallengeCoolTimeRemain = 42;
  game.Frames(1);
  EXPECT_EQ(hud().ChallengeBtnText->text, "42" + LocalizationManager::Instance->GetLocalizedText("sec"));
  EXPECT_EQ(hud().ChallengeBtnImage->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  DataCtrl::ChallengeCoolTimeRemain = 0;
  game.Frames(1);
  EXPECT_EQ(hud().ChallengeBtnText->text, LocalizationManager::Instance->GetLocalizedText("battle"));
}

TEST_F(HudTest, BuffBadgesShowWhileTheirBuffRunsAndEmptyWithIt) {
  EXPECT_FALSE(hud().AdsBuffx2Btn->activeSelf());
  EXPECT_FALSE(hud().AdsGoldExpBtn->activeSelf());
  DataCtrl::AdsX2BuffRemainTime = 150;
  game.Frames(1);
  EXPECT_TRUE(hud().AdsBuffx2Btn->activeSelf());
  EXPECT_FALSE(hud().AdsGoldExpBtn->activeSelf());
  // 150 of the normal 300 seconds remain, so the badge is half full.
  EXPECT_FLOAT_EQ(hud().AdsBuffx2BtnSlider->fillAmount, 0.5f);
  // Switched only after the check above, because the flag changes the divisor for both badges: 5
  // of 20 seconds gives 0.25.
  GameManager::instance->isTest = true;  // test builds run the buffs for 20 s
  DataCtrl::AdsX2GoldExpRemainTime = 5;
  game.Frames(1);
  EXPECT_FLOAT_EQ(hud().AdsGoldExpBtnSlider->fillAmount, 0.25f);
  EXPECT_TRUE(hud().AdsGoldExpBtn->activeSelf());
  DataCtrl::AdsX2BuffRemainTime = 0;
  game.Frames(1);
  EXPECT_FALSE(hud().AdsBuffx2Btn->activeSelf());
}

TEST_F(HudTest, AutoTouchTakesThePlayersGuardButtonAway) {
  PlayerController::Instance->autoTouchEnabled = true;
  hud().DefenseAvoidBtnOnOff();
  EXPECT_FALSE(hud().DefenseBtnObj->activeSelf());
  PlayerController::Instance->autoTouchEnabled = false;
  hud().DefenseAvoidBtnOnOff();
  EXPECT_TRUE(hud().DefenseBtnObj->activeSelf());
}

TEST_F(HudTest, TheTutorialLayoutHidesTheMenusAndBringsThemBack) {
  engine::Node* goldMode = GoldModeManager::instance->menuButton;
  hud().TutorialUISetupOnOff(true);
  EXPECT_FALSE(goldMode->activeSelf());
  hud().TutorialUISetupOnOff(false);
  EXPECT_TRUE(goldMode->activeSelf());
}

TEST_F(HudTest, AStallOfSeveralSecondsLeavesEveryBarWithinItsBounds) {
  OpponentManager::instance->opponentHp = 1;
  DataCtrl::PlayerCurrentHp = 3.0;
  // A single frame of five seconds makes any step that scales with the frame time overshoot unless
  // it is limited.
  game.engine().Frame(5.0, 5.0);
  for (const engine::Slider* bar :
       {hud().PlayerHpSlider, hud().PlayerHpWhiteBackSlider, hud().OpponentHpSlider,
        hud().OpponentHpWhiteBackSlider, hud().PlayerStaminaSlider, hud().PlayerStaminaWhiteBackSlider,
        hud().ExpSlider}) {
    EXPECT_GE(bar->value(), bar->minValue);
    EXPECT_LE(bar->value(), bar->maxValue);
  }
  // The trailing bars may meet the front bars but never fall below them, even after such a stall.
  EXPECT_GE(hud().OpponentHpWhiteBackSlider->value(), hud().OpponentHpSlider->value());
  EXPECT_GE(hud().PlayerHpWhiteBackSlider->value(), hud().PlayerHpSlider->value());
}

}  // namespace
}  // namespace game
