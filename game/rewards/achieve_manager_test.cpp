/*
 * Runs the achievements window inside a simulated game: each test sets saved totals in DataCtrl,
 * lets simulated time pass where a routine must react, then reads back the rows, the gems and the
 * red dots. Claims go through the fixture's Claim helper, which measures the change in the gem
 * balance, so a refused claim shows up as 0. The tests read live singletons, so the fixture must
 * have started the game before they touch achieve() or the other managers.
 */
#include "game/rewards/achieve_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/opponent_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/option_manager.h"
#include "game/progression/upgrade_manager.h"
#include "game/rewards/call_icon_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

// Starts a new scenario for each test. The accessors read AchieveManager::instance on every call,
// so they work only after SetUp has started the game.
struct AchieveTest : ::testing::Test {
  testing::Scenario game;

  void SetUp() override {
    // Already played today: no premium bonus lands among the gems counted here.
    game.prefs().SetString("LastPlayedDate", game.device.Now().ToInvariantString());
    game.StartInGame();
    // Runs past the daily missions' start-up, which comes a second after the scene starts, so
    // their set and the login report are in place before a test reads them.
    game.Seconds(1.5);
  }
  AchieveManager& achieve() { return *AchieveManager::instance; }
  const std::string& Info(int row) {
    return achieve().achieveFrames[static_cast<size_t>(row)].infoText->text;
  }
  // Counts the gems in flight: the pool also holds inactive nodes waiting to be reused, so its
  // size alone would not tell.
  int ActiveGems() {
    int active = 0;
    for (const engine::Node* gem : ObjectPoolingManager::instance->gemPool) active += gem->activeSelf();
    return active;
  }
  // Claims row `num` and answers the gems it paid.
  int Claim(int num) {
    // The balance is compared rather than a return value read, so the result also covers a claim
    // that is refused without a word.
    const int before = DataCtrl::Gem;
    achieve().GetAchieveRewardBtn(num);
    return DataCtrl::Gem - before;
  }
};

TEST_F(AchieveTest, AFreshLevelTwoPlayerClaimsAtOnceAndTheTargetRises) {
  DataCtrl::PlayerLvl = 2;
  // The red dots are refreshed by a routine every 0.1 seconds, so 0.2 seconds guarantees a look at
  // the new level.
  game.Seconds(0.2);
  CallIconManager* icons = game.engine().Find("CallIconManager")->GetComponent<CallIconManager>();
  EXPECT_TRUE(icons->CallIconAchieve->activeSelf());
  achieve().UpdateAchievePanelOnOff(true);
  EXPECT_TRUE(achieve().PanelOpen());
  EXPECT_EQ(Info(0), "Reach Level : Lv.2");
  EXPECT_EQ(achieve().achieveFrames[0].buttonImage->spriteId, achieve().OnSprite);
  // The count is compared with its earlier value, because progress reported before this point
  // would otherwise upset an absolute check.
  const double missionsBefore = DailyMissionManager::instance->ReportedProgress("D_Achievement");
  EXPECT_EQ(Claim(0), 3);
  EXPECT_EQ(DataCtrl::AchieveLv, 3);
  EXPECT_EQ(Info(0), "Reach Level : Lv.3");
  EXPECT_EQ(MessageManager::instance->lastMessage(), 14);
  EXPECT_EQ(ActiveGems(), 3);  // flying from the row that paid
  EXPECT_EQ(DailyMissionManager::instance->ReportedProgress("D_Achievement"), missionsBefore + 1);
  game.Seconds(0.2);
  EXPECT_FALSE(AchieveManager::AnyClaimable());
  // What still lights it is a daily mission to claim (the day's login).
  EXPECT_EQ(icons->CallIconAchieve->activeSelf(), DailyMissionManager::instance->hasClaimable);

  // Not reached: the refusal sound, nothing paid.
  EXPECT_EQ(Claim(0), 0);
  EXPECT_EQ(AudioManager::instance->PanelSource->clip, "BtnNo01Efx");
  EXPECT_EQ(DataCtrl::AchieveLv, 3);
  // Row 7 is one past the last of the seven rows, so the claim must be turned away by its range.
  EXPECT_EQ(Claim(7), 0);
}

// Play time is kept in seconds: 35 * 60 = 2100 passes the 1800 target, pays 10 gems and raises the
// target to 3600. The same 2100 then falls short, so the second claim pays nothing. The text also
// changes form once the target reaches an hour.
TEST_F(AchieveTest, PlayTimeAndDestroyedOpponentsFollowTheirLadders) {
  DataCtrl::PlayTime = 35 * 60;
  DataCtrl::AchievePlayTime = 1800;
  achieve().UpdateAchievePanel();
  EXPECT_EQ(Info(5), "35min / 30min");
  EXPECT_EQ(Claim(5), 10);
  EXPECT_EQ(DataCtrl::AchievePlayTime, 3600);
  EXPECT_EQ(Info(5), "0h 35min / 1h");
  EXPECT_EQ(Claim(5), 0);

  // These are the targets saved after each claim, not before it. A total of 1000 stays above them,
  // so three claims in a row pay without any new fights.
  const double targets[] = {50, 100, 200};
  DataCtrl::DestroyedOpponentSum = 1000.0;
  for (double target : targets) {
    EXPECT_EQ(Claim(6), 3);
    EXPECT_EQ(DataCtrl::AchieveDestroyedOpponentSum, target);
  }
}

TEST_F(AchieveTest, ClosingTheWindowShrinksTheGemPoolBackAfterABurstOfClaims) {
  ObjectPoolingManager& pools = *ObjectPoolingManager::instance;
  const size_t preload = static_cast<size_t>(pools.gemPreLoadAmount);
  DataCtrl::DestroyedOpponentSum = 1e6;
  achieve().UpdateAchievePanelOnOff(true);
  for (int claim = 0; claim < 15; ++claim) ASSERT_EQ(Claim(6), 3);
  // Fifteen claims of 3 gems with no time passing between them: no gem has landed to be reused, so
  // the pool must hold 15 * 3 = 45.
  EXPECT_EQ(pools.gemPool.size(), 45u);
  game.Seconds(5);  // every gem has reached the counter
  // The gems must be back at rest before the window closes, otherwise the size check below would
  // depend on gems still in flight.
  ASSERT_EQ(ActiveGems(), 0);
  achieve().UpdateAchievePanelOnOff(false);
  EXPECT_FALSE(achieve().PanelOpen());
  EXPECT_EQ(pools.gemPool.size(), preload);
}

TEST_F(AchieveTest, TheHiddenVideoRowIsNeitherClaimableNorCounted) {
  // Level 1 keeps the level row unclaimable, so the 50 watched videos are the one thing raised
  // here that could light AnyClaimable.
  DataCtrl::PlayerLvl = 1;
  DataCtrl::AdsSum = 50;
  achieve().UpdateAchievePanel();
  EXPECT_FALSE(achieve().achieveFrames[AchieveManager::kAdsRow].root->activeSelf());
  EXPECT_FALSE(AchieveManager::Claimable(AchieveManager::kAdsRow));
  EXPECT_FALSE(AchieveManager::AnyClaimable());
  EXPECT_EQ(Claim(AchieveManager::kAdsRow), 0);
}

// In every language each shown row names what it counts (refines and gacha draws both read "0 times /
// 10 times" otherwise), and the rows stand one under the other with no gap where the hidden one is.
TEST_F(AchieveTest, EveryShownRowIsNamedInEachLanguageAndTheRowsCloseUpOverTheHiddenOne) {
  for (int language = 0; language < 10; ++language) {
    SCOPED_TRACE(language);
    OptionManager::Instance->SelectLanguage(language);
    achieve().UpdateAchievePanelOnOff(true);
    game.Frames(1);
    // A set drops repeated names, so two rows that share a name make it smaller than the list of
    // heights.
    std::set<std::string> names;
    std::vector<float> heights;
    for (int row = 0; row < AchieveManager::kRows; ++row) {
      const AchieveFrame& frame = achieve().achieveFrames[static_cast<size_t>(row)];
      if (!frame.root->activeInHierarchy()) continue;
      const std::string& name = frame.nameText->text;
      EXPECT_EQ(name,
                LocalizationManager::Instance->GetLocalizedText(achieve().nameIDs[static_cast<size_t>(row)]));
      EXPECT_FALSE(name.empty()) << row;
      names.insert(name);
      heights.push_back(frame.root->localPosition.y);
    }
    // Six of the seven rows must show. The count also guards the loop below, which takes the
    // spacing of the first two rows as the measure for the rest.
    EXPECT_EQ(heights.size(), static_cast<size_t>(AchieveManager::kRows - 1));
    EXPECT_EQ(names.size(), heights.size()) << "each row names its own count";
    for (size_t i = 1; i < heights.size(); ++i)
      EXPECT_FLOAT_EQ(heights[i - 1] - heights[i], heights[0] - heights[1]) << "a gap above row " << i;
    achieve().UpdateAchievePanelOnOff(false);
  }
}

TEST_F(AchieveTest, TheChallengeRowNamesTheRungItPaysFor) {
  const std::vector<std::string>& names = OpponentData::instance->opponentName;
  // ChallengeLv is the rung now being fought, so 2 means that rung 1 is won. The row names rung 1
  // until it is claimed, then moves on to rung 2, which cannot be claimed while ChallengeLv stays
  // at 2.
  DataCtrl::ChallengeLv = 2;  // rung 1 beaten
  achieve().UpdateAchievePanel();
  EXPECT_EQ(Info(1), "Win the Challenge : " + names[1]);
  EXPECT_EQ(Claim(1), 3);
  EXPECT_EQ(Info(1), "Win the Challenge : " + names[2]);
  EXPECT_EQ(Claim(1), 0);  // rung 2 not beaten yet
}

TEST_F(AchieveTest, TheRedDotsFollowTheirRulesAndAllGoOffInADuel) {
  CallIconManager* icons = game.engine().Find("CallIconManager")->GetComponent<CallIconManager>();
  DataCtrl::Gold = 1e12;
  DataCtrl::ChallengeLv = 5;
  DataCtrl::CurrentOpponent = 0;
  game.Seconds(0.2);
  EXPECT_TRUE(icons->CallIconUpgrade->activeSelf());
  EXPECT_TRUE(icons->CallIconOpponent->activeSelf());
  // With the chance certain, only the gem-paid upgrade can light the dot.
  DataCtrl::Gold = 0.0;
  DataCtrl::PlayerCriticalProbability = 1000;
  // Exactly the price, so the dot must light on having just enough, not only on having more.
  DataCtrl::Gem = UpgradeManager::instance->SuperCriticalGemCost();
  game.Seconds(0.2);
  EXPECT_TRUE(icons->CallIconUpgrade->activeSelf());
  DataCtrl::Gem = 0;
  game.Seconds(0.2);
  EXPECT_FALSE(icons->CallIconUpgrade->activeSelf());

  DataCtrl::Gold = 1e12;
  DataCtrl::PlayerLvl = 2;
  // Gold and level are set so that the dots have something to show; only the duel mode can be what
  // turns them off.
  GameManager::instance->gameMode = 1;
  game.Seconds(0.2);
  EXPECT_FALSE(icons->CallIconUpgrade->activeSelf());
  EXPECT_FALSE(icons->CallIconAchieve->activeSelf());
  EXPECT_FALSE(icons->CallIconOpponent->activeSelf());
  GameManager::instance->gameMode = 0;
  game.Seconds(0.2);
  EXPECT_TRUE(icons->CallIconAchieve->activeSelf());
}

}  // namespace
}  // namespace game
