// The challenge ladder played through the real game scene: the panel, the duel's phases, its results
// and what each result pays and unlocks.

#include "game/combat/challenge_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/ads_buff_manager.h"
#include "game/ads/scripted_rewarded_video.h"
#include "game/combat/challenge_result_panel.h"
#include "game/combat/fever_manager.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/effects/bg_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/message_manager.h"
#include "game/progression/upgrade_manager.h"
#include "game/rewards/rate_us_manager.h"
#include "game/testing/scenario.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

GameOptions WithStorePage() {
  GameOptions options;
  options.settings.storeUrl = "https://store.example";
  return options;
}

struct ChallengeTest : ::testing::Test {
  testing::Scenario game{WithStorePage(), testing::Scenario::Touch::ByHand};
  std::vector<halvex::LevelStatus> statuses;
  std::vector<std::string> progressionNames;
  std::vector<std::string> designIds;
  std::vector<engine::Subscription> subscriptions;

  ChallengeTest() {
    // Already played today: the premium bonus's gems stay out of the duel's gem counts.
    game.prefs().SetString("LastPlayedDate", game.device.Now().Date().ToInvariantString());
    game.StartInGame();
    game.Frames(2);
    halvex::HXAnalyticsCallbacks* callbacks = halvex::HXAnalytics::Callbacks();
    subscriptions.push_back(callbacks->OnSendProgressionEvent02.Subscribe(
        [this](halvex::LevelStatus status, const std::string&, const std::string& name, int) {
          statuses.push_back(status);
          progressionNames.push_back(name);
        }));
    subscriptions.push_back(callbacks->OnSendDesignEventSimple.Subscribe(
        [this](const std::string& id, float) { designIds.push_back(id); }));
  }
  ~ChallengeTest() override { ChallengeManager::levelAdjustTokens.clear(); }

  ChallengeManager& ladder() { return *ChallengeManager::instance; }
  OpponentManager& opponent() { return *OpponentManager::instance; }

  // Opens the panel and starts the duel at the browsed rung; `fight` also waits out the ready phase.
  void StartDuel(bool fight = true) {
    ladder().ChallengePanelOnOff();
    ASSERT_TRUE(ladder().IsPanelOpen());
    ladder().ChallengeStartBtn();
    ASSERT_TRUE(GameManager::InChallenge());
    if (fight) game.Seconds(2.55);
  }
  // The opponent of the duel stops acting, so only time and the player decide.
  void QuietOpponent() { opponent().StopAllCoroutines(); }
  // A player strong enough to fell any early opponent with one blow.
  void StrongPlayer() {
    DataCtrl::PlayerPower = 1e12;
    PlayerData::Instance->UpdateAllPlayerDatas();
  }
  // Taps ATTACK until a result is decided (a strong player needs one blow), then waits for the pop-up.
  void WinByBlows() {
    for (int i = 0; i < 600 && !ladder().isResultOn; ++i) {
      PlayerController::Instance->OnAttackBtnClick();
      game.Frames(1);
    }
  }
  // Taps the active button `name` as the player would; false when there is none to tap.
  bool Tap(const char* name) {
    engine::Node* node = game.engine().Find(name);
    engine::Button* button = node != nullptr ? node->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr || !node->activeInHierarchy()) return false;
    game.engine().QueueInput([button] { button->Tap(); });
    game.Frames(1);
    return true;
  }
  std::string Text(const char* name) {
    const engine::Node* node = game.engine().Find(name);
    const engine::Text* text = node != nullptr ? node->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : "<no text " + std::string(name) + ">";
  }
  bool Active(const char* name) {
    const engine::Node* node = game.engine().Find(name);
    return node != nullptr && node->activeInHierarchy();
  }
};

TEST_F(ChallengeTest, AFreshSaveOffersRungOneAtBronzeWithThreeTimesItsRewardsAndTenGems) {
  ladder().ChallengePanelOnOff();
  EXPECT_TRUE(ladder().IsPanelOpen());
  EXPECT_EQ(ladder().currentChallengeOpponent, 1);
  EXPECT_EQ(Text("ChallengeOpponentNameText"), "Drunken Brawler");
  EXPECT_EQ(Text("GemRewardText"), "10");
  EXPECT_DOUBLE_EQ(ladder().challengeGoldReward, 41.99999809265137 * 3);
  EXPECT_DOUBLE_EQ(ladder().challengeExpReward, 20.0 * 3);
  EXPECT_FALSE(Active("PreBtnObj"));  // rung 1 is the first and, on a fresh save, the top one
  EXPECT_FALSE(Active("NextBtnObj"));
  EXPECT_EQ(ladder().clickedDifficulty, 0);
  ladder().ChangeRank(2);  // silver and gold stay closed until bronze is won
  EXPECT_EQ(ladder().clickedDifficulty, 0);
  EXPECT_FALSE(game.engine().Find("challengeRankCompletedPanels")->activeSelf());

  // While the panel is open neither fighter acts.
  PlayerController::Instance->OnAttackBtnClick();
  EXPECT_TRUE(PlayerController::Instance->isActionPossible);

  ladder().ChallengePanelOnOff();
  EXPECT_FALSE(ladder().IsPanelOpen());
}

TEST_F(ChallengeTest, TheArrowsBrowseTheReachedRungsAndStopAtTheEndOfTheRoster) {
  DataCtrl::ChallengeLv = 3;
  ladder().currentChallengeOpponent = 3;
  ladder().ChallengePanelOnOff();
  EXPECT_TRUE(Active("PreBtnObj"));
  EXPECT_FALSE(Active("NextBtnObj"));  // no rung above the one reached
  ASSERT_TRUE(Tap("PreBtnObj"));
  ASSERT_TRUE(Tap("PreBtnObj"));
  EXPECT_EQ(ladder().currentChallengeOpponent, 1);
  EXPECT_FALSE(Active("PreBtnObj"));
  EXPECT_EQ(AudioManager::instance->PanelSource->clip, "SelectEfx");
  ASSERT_TRUE(Tap("NextBtnObj"));
  EXPECT_EQ(ladder().currentChallengeOpponent, 2);
  EXPECT_EQ(Text("ChallengeOpponentNameText"), "Farmer");

  // The whole reachable ladder climbed: the last rung stays on offer and the next says "update_soon".
  const int limit = 40;  // the classic roster's reachable entries
  DataCtrl::ChallengeLv = limit;
  ladder().currentChallengeOpponent = limit - 1;
  ladder().ChangeChallengeOpponent(1);
  EXPECT_EQ(MessageManager::instance->lastMessage(), 31);
  EXPECT_EQ(ladder().currentChallengeOpponent, limit - 1);

  // The back key closes the panel like any other.
  game.engine().QueueBackKey();
  game.Frames(1);
  EXPECT_FALSE(ladder().IsPanelOpen());
}

TEST_F(ChallengeTest, TheDuelReadiesThenFightsWithFullDamageAndTheMenuRefuses) {
  StartDuel(false);
  EXPECT_EQ(Text("ChallengeReadyFightText"), "Ready");
  EXPECT_TRUE(ladder().isChallengeFinish);
  EXPECT_EQ(ladder().damagePow, 1.0f);
  EXPECT_EQ(ladder().defensePow, 0.5f);
  EXPECT_EQ(opponent().FoughtEntry(), 1);
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "ChallengeBGM");
  EXPECT_EQ(BgManager::instance->BGSprite->spriteId, "bg/fight/0");  // the challenge grounds
  EXPECT_NEAR(DataCtrl::PlayerCurrentHp, PlayerData::Instance->playerMaxHpSum, 1e-9);
  QuietOpponent();
  const double full = DataCtrl::PlayerCurrentHp;
  opponent().AttackFun();  // a blow of the ready phase does not count
  EXPECT_EQ(DataCtrl::PlayerCurrentHp, full);
  game.Seconds(2.05);
  EXPECT_EQ(Text("ChallengeReadyFightText"), "FIGHT!");
  EXPECT_FALSE(Active("ChallengeTimeSliderObj"));
  game.Seconds(0.5);
  EXPECT_EQ(Text("ChallengeReadyFightText"), "");
  EXPECT_FALSE(ladder().isChallengeFinish);
  EXPECT_TRUE(Active("ChallengeTimeSliderObj"));
  opponent().AttackFun();  // now it does, in full
  EXPECT_NEAR(DataCtrl::PlayerCurrentHp, full - opponent().opponentPower, 1e-9);
  game.Seconds(0.35);
  EXPECT_EQ(Text("ChallengeTimeSliderText"), "59.7 sec");
  ladder().ChallengePanelOnOff();  // gives up, it does not open the panel
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses[0], halvex::LevelStatus::Start);
  EXPECT_EQ(progressionNames[0], "1_drunkard_fighter");
}

TEST_F(ChallengeTest, RunningOutOfTimeLosesAndStartsTheCoolDown) {
  QuietOpponent();
  StartDuel();
  game.Seconds(59.85);
  EXPECT_FALSE(ladder().isResultOn);
  game.Seconds(0.2);
  ASSERT_TRUE(ladder().isResultOn);
  EXPECT_TRUE(ladder().isFail);
  EXPECT_TRUE(Active("failurePanel"));
  EXPECT_EQ(Text("ChallengeResultText"), "You Lost");
  EXPECT_EQ(Text("ChallengeRewradInfoText"), "Try again!");
  EXPECT_EQ(AudioManager::instance->EfxSound->clip, "ChallengeFail");
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses[1], halvex::LevelStatus::Fail);

  ladder().ChallengeResultBtn(0);
  EXPECT_FALSE(GameManager::InChallenge());
  EXPECT_EQ(DataCtrl::ChallengeLv, 1);
  EXPECT_EQ(DataCtrl::Gem, 0);
  EXPECT_EQ(DataCtrl::ChallengeCoolTimeRemain, 60);
  EXPECT_EQ(ladder().damagePow, 0.5f);
  EXPECT_FALSE(Active("ChallengeResultPanel"));
  game.Frames(1);
  EXPECT_EQ(Text("ChallengeBtnText"), "60sec");
  ladder().ChallengePanelOnOff();
  EXPECT_FALSE(ladder().IsPanelOpen());
  EXPECT_EQ(MessageManager::instance->lastMessage(), 3);  // "wait_the_waiting_time"
  game.Seconds(60.05);
  EXPECT_EQ(DataCtrl::ChallengeCoolTimeRemain, 0);
}

TEST_F(ChallengeTest, GivingUpIsALossWithoutGems) {
  StartDuel();
  ladder().ChallengePanelOnOff();
  ASSERT_TRUE(ladder().isResultOn);
  EXPECT_TRUE(ladder().isGiveUp);
  EXPECT_FALSE(ladder().isSuccess);
  EXPECT_TRUE(Active("failurePanel"));
  EXPECT_FALSE(Active("victoryPanel"));
  ladder().ChallengeResultBtn(1);  // even a mis-wired claim pays nothing for a loss
  EXPECT_EQ(DataCtrl::Gem, 0);
  EXPECT_EQ(DataCtrl::ChallengeLv, 1);
  EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(1), 0);
}

// Continue pressed while the countdown is between two of its steps: the clock must end with the duel,
// or a minute later it "loses" a duel that no longer exists and locks the fight.
TEST_F(ChallengeTest, ContinuingAGivenUpDuelAtOnceLeavesNoCountdownBehind) {
  StartDuel();
  ladder().ChallengePanelOnOff();  // give up
  ASSERT_TRUE(ladder().isResultOn);
  game.Frames(1);
  ladder().ChallengeResultBtn(0);
  ASSERT_FALSE(GameManager::InChallenge());
  game.Seconds(61);
  EXPECT_FALSE(Active("ChallengeResultPanel"));
  EXPECT_FALSE(ladder().isResultOn);
  EXPECT_FALSE(ladder().isChallengeFinish);  // blows count in training
  EXPECT_EQ(statuses.size(), 2u);            // one start, one fail: no second result
  ladder().ChallengePanelOnOff();
  EXPECT_TRUE(ladder().IsPanelOpen());
}

TEST_F(ChallengeTest, AnOpponentFelledWithHalfASecondLeftIsAWin) {
  QuietOpponent();
  StartDuel();
  ladder().challengeRemainTime = 0.5f;
  PlayerController::Instance->WinFun();  // the opponent falls now
  game.Seconds(0.7);                     // past the clock's end, before the result
  EXPECT_FALSE(ladder().isResultOn);
  EXPECT_FLOAT_EQ(ladder().challengeRemainTime, 0.5f);  // the clock stopped at the fall
  ladder().ChallengePanelOnOff();                       // nor can the player give the win away
  EXPECT_FALSE(ladder().isGiveUp);
  game.Seconds(0.35);
  ASSERT_TRUE(ladder().isResultOn);
  EXPECT_TRUE(ladder().isSuccess);
  EXPECT_TRUE(Active("victoryPanel"));
}

TEST_F(ChallengeTest, WinningTheTopRungPaysUnlocksAndTrainsAgainstTheBeatenOpponent) {
  int beaten = 0;
  auto beat = ChallengeManager::ChallengeBeat.Subscribe([&beaten] { ++beaten; });
  StrongPlayer();
  StartDuel();
  WinByBlows();
  ASSERT_TRUE(ladder().isSuccess);
  game.Seconds(1.1);
  EXPECT_TRUE(Active("victoryPanel"));
  EXPECT_FALSE(Active("gemReward"));
  EXPECT_EQ(Text("ChallengeResultText"), "You Won!");
  EXPECT_EQ(Text("stage"), "Opponent : 1-2");
  EXPECT_EQ(Text("expReward"), "120");
  EXPECT_EQ(Text("ChallengeRewradInfoText"), "EXP: 120\nGold: 252");
  EXPECT_EQ(AudioManager::instance->EfxSound->clip, "ChallengeSuccess");
  EXPECT_EQ(DataCtrl::Gold, 0.0);  // a duel's blows pay nothing by themselves

  ladder().ChallengeResultBtn(1);
  EXPECT_EQ(DataCtrl::ChallengeLv, 2);
  EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(1), 1);  // silver opens
  EXPECT_EQ(DataCtrl::CurrentOpponent, 1);
  EXPECT_EQ(DataCtrl::Gem, 10);
  EXPECT_NEAR(DataCtrl::Gold, 251.999988555908, 1e-6);
  EXPECT_DOUBLE_EQ(PlayerData::Instance->destiExp, 120);
  EXPECT_EQ(AudioManager::instance->RewardSource->clip, "PurchaseGold");
  EXPECT_EQ(beaten, 1);
  EXPECT_TRUE(ladder().isMaxOpponent);
  EXPECT_EQ(ladder().currentChallengeOpponent, 2);
  EXPECT_EQ(opponent().FoughtEntry(), 1);
  EXPECT_DOUBLE_EQ(opponent().opponentMaxHp, 15 * 3.5);
  EXPECT_FALSE(RateUsManager::Instance->rateUsPanel->activeSelf());  // the prompt waits for rung 2
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "MainBGM");
  EXPECT_EQ(BgManager::instance->BGSprite->spriteId, "bg/training/0");
  EXPECT_EQ(statuses.back(), halvex::LevelStatus::Complete);
}

// The pop-up offers the claim only. Its video offer, shown here, pays double for a video watched to the
// end; a video that is closed early or not on offer pays nothing and leaves the pop-up answering.
TEST_F(ChallengeTest, TheVictoryVideoPaysDoubleOnlyForAVideoWatchedToTheEnd) {
  enum class Video { Watched, Closed, NotOffered };
  struct Case {
    const char* name;
    Video video;
    double goldFactor;
    int videosCounted;
  };
  for (const Case c : {Case{"watched", Video::Watched, 2, 1}, Case{"closed early", Video::Closed, 1, 0},
                       Case{"none on offer", Video::NotOffered, 1, 0}}) {
    SCOPED_TRACE(c.name);
    ScriptedRewardedVideo videos;
    videos.available = c.video != Video::NotOffered;
    DataCtrl::Gold = 0;
    DataCtrl::AdsSum = 0;
    DataCtrl::ChallengeCoolTimeRemain = 0;
    StrongPlayer();
    StartDuel();
    WinByBlows();
    game.Seconds(1.1);
    ASSERT_TRUE(Active("victoryPanel"));
    EXPECT_TRUE(Active("claimBtn"));
    EXPECT_FALSE(Active("multiplyBtn"));
    game.engine().Find("multiplyBtn")->SetActive(true);
    const double gold = ladder().challengeGoldReward * PlayerData::Instance->goldBuffSum;
    const engine::Button& claim = *game.engine().Find("claimBtn")->GetComponent<engine::Button>();

    ASSERT_TRUE(Tap("multiplyBtn"));
    if (c.video != Video::NotOffered) {
      ASSERT_EQ(videos.playing(), AdPlacement::ChallengeResult);
      EXPECT_FALSE(claim.interactable) << "the video decides";
      ladder().ChallengeResultBtn(1);  // nothing answers the result meanwhile
      EXPECT_TRUE(GameManager::InChallenge());
      c.video == Video::Watched ? videos.Complete() : videos.Close();
      game.Frames(1);
    }
    if (c.video != Video::Watched) {
      EXPECT_TRUE(Active("victoryPanel"));
      EXPECT_EQ(DataCtrl::Gold, 0.0);
      EXPECT_TRUE(claim.interactable);
      ASSERT_TRUE(Tap("claimBtn"));
    }
    EXPECT_FALSE(GameManager::InChallenge());
    EXPECT_FALSE(Active("ChallengeResultPanel"));
    EXPECT_NEAR(DataCtrl::Gold, gold * c.goldFactor, 1e-6 * gold);
    EXPECT_EQ(DataCtrl::AdsSum, c.videosCounted);
    EXPECT_FALSE(videos.playing().has_value());
  }
}

TEST_F(ChallengeTest, AutoTouchOnBeforeTheDuelIsOffDuringItAndOnAgainAfter) {
  AdsBuffManager::Instance->SetAutoTouch(true);
  const engine::Button& button = *game.engine().Find("autoTouchBtn")->GetComponent<engine::Button>();
  const engine::Image& image = *game.engine().Find("autoTouchBtn")->GetComponent<engine::Image>();
  StartDuel();
  EXPECT_FALSE(PlayerController::Instance->autoTouchEnabled);
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(image.color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  ladder().ChallengePanelOnOff();  // gives up
  game.Seconds(0.1);
  ASSERT_TRUE(Tap("continueBtn"));
  EXPECT_TRUE(PlayerController::Instance->autoTouchEnabled);
  EXPECT_TRUE(button.interactable);
  EXPECT_EQ(image.color, engine::Color::White());
}

TEST_F(ChallengeTest, WinningRungTwoOpensTheRatingPrompt) {
  DataCtrl::ChallengeLv = 2;
  ladder().currentChallengeOpponent = 2;
  StrongPlayer();
  StartDuel();
  WinByBlows();
  game.Seconds(1.1);
  ladder().ChallengeResultBtn(1);
  EXPECT_EQ(DataCtrl::ChallengeLv, 3);
  EXPECT_TRUE(RateUsManager::Instance->rateUsPanel->activeSelf());
  RateUsManager::Instance->RateUsBtn();
  ASSERT_EQ(game.device.openedUrls.size(), 1u);
  EXPECT_EQ(game.device.openedUrls[0], "https://store.example/store/apps/details?id=io.arenhold.game");
  EXPECT_FALSE(RateUsManager::Instance->rateUsPanel->activeSelf());
}

// Gems follow the rank stored before the win, whichever difficulty was chosen; replaying a lower rung
// pays and raises that rank but leaves the ladder, and training goes on below the top rung.
TEST_F(ChallengeTest, ReplayingALowerRungPaysByItsStoredRankWithoutMovingTheLadder) {
  struct Case {
    int storedRank;
    int gems;
    int rankAfter;
  };
  for (const Case c : {Case{0, 10, 1}, Case{1, 50, 2}, Case{2, 100, 3}, Case{3, 0, 3}}) {
    SCOPED_TRACE(c.storedRank);
    DataCtrl::ChallengeLv = 5;
    DataCtrl::Gem = 0;
    DataCtrl::CurrentOpponent = 1;
    DataCtrl::ChallengeCoolTimeRemain = 0;
    DataCtrl::SetEnemyChallengeRankLevel(2, c.storedRank);
    ladder().currentChallengeOpponent = 2;
    ladder().ChallengePanelOnOff();
    EXPECT_EQ(Text("GemRewardText"), std::to_string(c.gems));
    EXPECT_EQ(ladder().clickedDifficulty, std::min(c.storedRank, 2));  // the highest open difficulty
    ladder().ChangeRank(0);  // the easiest is always open and pays the same
    StrongPlayer();
    ladder().ChallengeStartBtn();
    game.Seconds(2.55);
    WinByBlows();
    game.Seconds(1.1);
    ladder().ChallengeResultBtn(1);
    EXPECT_EQ(DataCtrl::Gem, c.gems);
    EXPECT_EQ(DataCtrl::EnemyChallengeRankLevel(2), c.rankAfter);
    EXPECT_EQ(DataCtrl::ChallengeLv, 5);
    EXPECT_FALSE(ladder().isMaxOpponent);
    EXPECT_EQ(DataCtrl::CurrentOpponent, 4);
    EXPECT_EQ(opponent().FoughtEntry(), 4);
    // The training opponent fights with its own numbers, not the replayed rung's.
    EXPECT_DOUBLE_EQ(opponent().opponentMaxHp, 15 * 3.5 * 3.5 * 3.5 * 3.5);
    EXPECT_EQ(ladder().currentChallengeOpponent, 5);
  }
}

TEST_F(ChallengeTest, AFeverRunningAtTheStartIsClearedAndTheFeverBarRecoloured) {
  for (int blow = 0; blow < FeverManager::maxCount; ++blow) FeverManager::instance->IncrementFever();
  ASSERT_TRUE(FeverManager::IsFever());
  const double feverPower = PlayerData::Instance->playerPowerSum;
  StartDuel(false);
  EXPECT_FALSE(FeverManager::IsFever());
  EXPECT_LT(PlayerData::Instance->playerPowerSum, feverPower);
  EXPECT_EQ(FeverManager::instance->sliderFill->color, ChallengeManager::kClearedFeverColor);
  // The fever's own timer still ends it and brings back the duel's music.
  game.Seconds(10.1);
  EXPECT_EQ(DataCtrl::FeverCount, 0.0f);
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "ChallengeBGM");
}

TEST_F(ChallengeTest, NoDuelStartsWhileTheGoldenCarriageIsOnStage) {
  for (int blow = 0; blow < 300; ++blow) GoldModeManager::instance->AddGoldModeCount();
  GoldModeManager::instance->GoldModeBtn();
  ASSERT_TRUE(GoldModeManager::instance->isGoldMode);
  ladder().ChallengePanelOnOff();
  EXPECT_FALSE(ladder().IsPanelOpen());
  EXPECT_EQ(MessageManager::instance->lastMessage(), 32);
  ladder().ChallengeStartBtn();  // from a panel opened just before the carriage came
  EXPECT_FALSE(GameManager::InChallenge());
  EXPECT_EQ(MessageManager::instance->lastMessage(), 32);
  // The time bar shows the gauge as it drains.
  game.Seconds(1);
  EXPECT_NEAR(GoldModeManager::instance->GoldModeTimeSlider->value(), 300 - 0.75 * 20, 0.76);
  EXPECT_FLOAT_EQ(GoldModeManager::instance->GoldModeTimeSlider->maxValue, 300);
}

TEST_F(ChallengeTest, AWinAtTheTopLevelDoesNotReadPastTheLevelTable) {
  DataCtrl::PlayerLvl = kMaxPlayerLevel;
  StrongPlayer();
  StartDuel();
  WinByBlows();
  game.Seconds(1.1);
  ladder().ChallengeResultBtn(1);
  EXPECT_EQ(DataCtrl::ChallengeLv, 2);
  EXPECT_EQ(PlayerData::Instance->destiExp02, 0);
}

// The game's first hook: a new player who taps ATTACK and spends the gold on power beats rung 1 well
// within five minutes of play, trying the duel again after each cool-down.
TEST_F(ChallengeTest, ANewPlayerTappingAndBuyingPowerWinsTheFirstDuelWithinFiveMinutes) {
  const double start = game.engine().clock().time;
  auto tapFor = [this](double seconds) {
    for (double end = game.engine().clock().time + seconds; game.engine().clock().time < end;) {
      Tap("attackBtn");
      game.Frames(5);
      if (ladder().isResultOn) return;
    }
  };
  while (DataCtrl::ChallengeLv < 2 && game.engine().clock().time - start < 300) {
    tapFor(10);
    ASSERT_TRUE(Tap("BottomBtn1"));
    while (DataCtrl::Gold >= UpgradeManager::instance->upgradeCost()[0])
      ASSERT_TRUE(Tap("upgradeFrames0/btnImage"));
    ASSERT_TRUE(Tap("BottomBtn1"));
    if (DataCtrl::ChallengeCoolTimeRemain > 0) continue;
    ASSERT_TRUE(Tap("ChallengeBtn"));
    ASSERT_TRUE(Tap("FightBtn"));
    game.Seconds(2.6);
    tapFor(64);
    game.Seconds(1.1);
    ASSERT_TRUE(ladder().isResultOn);
    ASSERT_TRUE(Tap(ladder().isSuccess ? "claimBtn" : "continueBtn"));
  }
  EXPECT_EQ(DataCtrl::ChallengeLv, 2);
  EXPECT_LT(game.engine().clock().time - start, 300);
}

TEST_F(ChallengeTest, TheRungsAttributionEventGoesOutWhenItsDuelStarts) {
  ChallengeManager::levelAdjustTokens = {{1, "ab12cd"}, {2, "ef34gh"}};
  StartDuel(false);
  EXPECT_EQ(std::count(designIds.begin(), designIds.end(), "Attribution:ab12cd"), 1);
  EXPECT_EQ(std::count(designIds.begin(), designIds.end(), "Attribution:ef34gh"), 0);
}

}  // namespace
}  // namespace game
