// The training fight played through its buttons, as a player would: taps, holds, and the opponent's
// blows started by hand where a case needs one at a known moment.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/anim_event_manager.h"
#include "game/combat/fight_triggers.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/effects/camera_shake.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/message_manager.h"
#include "game/testing/scenario.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

// Each case calls Start first, because the scenario is built there with that case's options and
// the accessors below dereference singletons. Input is then queued and frames are stepped by hand,
// so a case decides how much game time passes between an action and its check.
struct FightTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> scenario;
  std::vector<std::string> resourceEvents;
  // Declared last, so it is destroyed first, before the vector its callback appends to.
  engine::Subscription resourceSub;

  testing::Scenario& game() { return *scenario; }
  void Start(GameOptions options = {}) {
    scenario = std::make_unique<testing::Scenario>(options, testing::Scenario::Touch::ByHand);
    game().StartInGame();
    game().Frames(2);  // the remote table reports, the fight buttons open
    // Subscribed after the start-up frames, so design events sent during start-up are not in the
    // list. It records every event id, not just resource ones.
    resourceSub = halvex::HXAnalytics::Callbacks()->OnSendDesignEventDictio.Subscribe(
        [this](const std::string& id, const halvex::HXEventFields&, float) { resourceEvents.push_back(id); });
  }
  // The opponent stands still unless a case makes it strike.
  void QuietOpponent() { opponent().StopAllCoroutines(); }

  PlayerData& stats() { return *PlayerData::Instance; }
  OpponentManager& opponent() { return *OpponentManager::instance; }
  PlayerController& controller() { return *PlayerController::Instance; }
  AnimEventManager& playerFlags() { return *controller().playerAnimEventManager; }
  AnimEventManager& opponentFlags() { return *opponent().OpponentAnimEventManager; }

  // Queues the tap and runs one frame to handle it, so two calls in a row are one frame apart.
  void Tap(const char* name) {
    engine::Button* button = game().engine().Find(name)->GetComponent<engine::Button>();
    game().engine().QueueInput([button] { button->Tap(); });
    game().Frames(1);
  }
  // Leaves the button in the given state, so a guard stays up across later frames until a second
  // call with false.
  void Press(const char* name, bool down) {
    engine::Button* button = game().engine().Find(name)->GetComponent<engine::Button>();
    game().engine().QueueInput([button, down] { down ? button->Press() : button->Release(true); });
    game().Frames(1);
  }
  // Frames until `done` holds, at most `seconds`; answers whether it did.
  template <typename Done>
  bool RunUntil(Done done, double seconds = 5) {
    // Steps at 60 frames a second: a limit of 2 s is 120 frames. The condition is tested before
    // each step, so one that already holds costs no frame.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      game().Frames(1);
    }
    // Catches a condition that came true in the very last frame.
    return done();
  }
  // Sets the animator's trigger directly, so a blow can start even after QuietOpponent has stopped
  // the opponent's routines. It uses the same attack entry each time, which keeps the cases
  // comparable.
  void OpponentStrikes() { opponent().OpponentAnim->SetTrigger(triggers::Attack[1]); }
};

// The level buff of 1.01 runs through the totals: power is 2 x 1.01 = 2.02 and hit points are 20 x
// 1.01 = 20.2. The block cost is 3 percent of 20.2, or 0.606.
TEST_F(FightTest, FreshSaveTotals) {
  Start();
  EXPECT_FLOAT_EQ(static_cast<float>(stats().playerLvBuff), 1.01f);
  EXPECT_NEAR(stats().playerPowerSum, 2.02, 1e-6);
  EXPECT_NEAR(stats().playerMaxHpSum, 20.2, 1e-5);
  EXPECT_NEAR(stats().playerMaxStaminaSum, 20.2, 1e-5);
  EXPECT_NEAR(stats().attackCost, 1.01, 1e-6);
  EXPECT_NEAR(stats().defenseCost, 2.02, 1e-5);
  EXPECT_NEAR(stats().avoidCost, 4.04, 1e-5);
  EXPECT_NEAR(stats().blockCost, 20.2 * 3 / 100, 1e-5);
  EXPECT_EQ(controller().probability, 10);
  EXPECT_EQ(opponent().opponentMaxHp, 15);
  EXPECT_EQ(opponent().opponentHp, 15);
}

TEST_F(FightTest, TwoTapsWithinATenthOfASecondStartOneAttack) {
  Start();
  QuietOpponent();
  Tap("attackBtn");
  Tap("attackBtn");
  game().Seconds(1.5);
  // One blow leaves 15 - 2.02 = 12.98; a second attack would have taken the opponent down to
  // 10.96.
  EXPECT_NEAR(opponent().opponentHp, 15 - stats().playerPowerSum, 1e-9);
  EXPECT_TRUE(controller().isActionPossible);
  const std::string& hitSound = AudioManager::instance->OpponentEfxSource->clip;
  EXPECT_TRUE(hitSound == "HitEfx01" || hitSound == "HitEfx02") << hitSound;
}

TEST_F(FightTest, AParryJustBeforeTheBlowTakesNothingAndOpensACounterAttack) {
  Start();
  QuietOpponent();
  const double hp = DataCtrl::PlayerCurrentHp;
  Press("parryBtn", true);
  // Started one frame after the press, so that the blow lands while the parry window is still
  // open. Waiting longer would turn this into the block of the next case.
  OpponentStrikes();
  ASSERT_TRUE(RunUntil([&] { return opponentFlags().isStun; }, 2));
  EXPECT_GE(DataCtrl::PlayerCurrentHp, hp);  // nothing taken; only the regeneration moved it
  Press("parryBtn", false);
  game().Frames(1);
  // Read after the parry and just before the tap, so the difference is the counter-attack alone.
  const double before = opponent().opponentHp;
  Tap("attackBtn");
  ASSERT_TRUE(RunUntil([&] { return opponent().opponentHp < before; }, 2));
  EXPECT_NEAR(before - opponent().opponentHp, stats().playerPowerSum * (1.5 + controller().counterAttackBuff),
              1e-9);
}

TEST_F(FightTest, ABlockAfterTheWindowTakesTheReducedDamage) {
  Start();
  QuietOpponent();
  DataCtrl::PlayerCurrentHp = stats().playerMaxHpSum;
  Press("parryBtn", true);
  game().Seconds(1.0);  // past the guard's lead-in and the parry window
  ASSERT_EQ(controller().CurrentState(), PlayerController::BlockState::Blocking);
  const double hp = DataCtrl::PlayerCurrentHp;
  OpponentStrikes();
  // Stops at the first frame with a real loss, before regeneration can blur the amount; the 1e-9
  // margin ignores rounding.
  ASSERT_TRUE(RunUntil([&] { return DataCtrl::PlayerCurrentHp < hp - 1e-9; }, 2));
  // With a defenseBuff of 1 the expected loss is 0.1.
  EXPECT_NEAR(hp - DataCtrl::PlayerCurrentHp, 1.0 * 0.2 * stats().defenseBuff * 0.5, 1e-6);
  // A bare-handed guard rings of wood; the camera jolts by the guard's magnitude.
  EXPECT_EQ(AudioManager::instance->PlayerEfxSource->clip, "Block_WoodEfx");
  EXPECT_FLOAT_EQ(CameraShake::instance->shakeMagnitude, CameraShake::instance->defenseShaking);
}

TEST_F(FightTest, ABlockMakesTheOpponentRecoilOpenToAnAttackOutOfTheGuard) {
  Start();
  QuietOpponent();
  DataCtrl::PlayerCurrentHp = stats().playerMaxHpSum;
  Press("parryBtn", true);
  game().Seconds(1.0);
  ASSERT_EQ(controller().CurrentState(), PlayerController::BlockState::Blocking);
  const double hp = DataCtrl::PlayerCurrentHp;
  OpponentStrikes();
  ASSERT_TRUE(RunUntil([&] { return DataCtrl::PlayerCurrentHp < hp - 1e-9; }, 2));
  game().Frames(1);
  // The recoil belongs to the attacker's flags; the player's own pair is checked to be clear after
  // the guard is released.
  EXPECT_TRUE(opponentFlags().isDefenseStun);  // the blocked attacker staggers
  Press("parryBtn", false);
  EXPECT_FALSE(playerFlags().isDefenseStun);
  EXPECT_FALSE(playerFlags().isStun);
  // The guard is lowered; no blow of the player's own blocked recoil follows, and a tap strikes out of
  // the guard at the recoiling opponent.
  Tap("attackBtn");
  EXPECT_TRUE(playerFlags().isDefenseAttack);
  game().Seconds(1.5);
  EXPECT_FALSE(playerFlags().isDefenseStun);
  EXPECT_LT(opponent().opponentHp, opponent().opponentMaxHp);
}

TEST_F(FightTest, TheWindUpTintsTheParryButtonWithTheScenesColour) {
  Start();
  // Three different channel values, so swapped channels or a fixed tint would fail the checks
  // below.
  opponent().blockBtnWindUpColor = engine::Color{0.1f, 0.2f, 0.3f, 1};
  // The opponent is not quieted here, since the wind-up has to come from its own routine; the
  // exclamation mark tells when it has begun.
  ASSERT_TRUE(RunUntil([&] { return opponent().exclamationMark->activeSelf(); }, 30));
  const engine::Color tint = opponent().blockBtnBackground->color;
  EXPECT_FLOAT_EQ(tint.r, 0.1f);
  EXPECT_FLOAT_EQ(tint.g, 0.2f);
  EXPECT_FLOAT_EQ(tint.b, 0.3f);
}

TEST_F(FightTest, AFighterGoingDownThudsOnItsOwnChannel) {
  Start();
  QuietOpponent();
  // So little is left that a single unguarded blow brings the player down.
  DataCtrl::PlayerCurrentHp = 0.1;
  OpponentStrikes();
  ASSERT_TRUE(RunUntil([&] { return AudioManager::instance->PlayerEfxSource->clip == "FallDownEfx"; }, 3));
  opponent().opponentHp = 1;
  // The player has to be back on his feet before the tap, and with 1 hit point left a blow of 2.02
  // then fells the opponent.
  ASSERT_TRUE(RunUntil([&] { return !playerFlags().isExhausted; }, 6));
  Tap("attackBtn");
  EXPECT_TRUE(RunUntil([&] { return AudioManager::instance->OpponentEfxSource->clip == "FallDownEfx"; }, 3));
}

TEST_F(FightTest, AStageBeyondTheReachableRosterShowsUpdateSoon) {
  Start();
  // Forty entries over four stages make ten each, so stage 4 would begin at entry 40, one past the
  // last index of 39.
  opponent().ChangeStage(4);  // classic layout: 40 reachable entries, stages 0 to 3
  EXPECT_EQ(MessageManager::instance->lastMessage(), 31);
  EXPECT_EQ(opponent().currentStage, 0);
}

TEST_F(FightTest, WithoutStaminaTheAttackIsRefused) {
  Start();
  QuietOpponent();
  DataCtrl::PlayerCurrentStamina = 0.0;
  Tap("attackBtn");
  // Gives a wrongly started attack time to land before the hit points are compared.
  game().Seconds(1);
  EXPECT_EQ(opponent().opponentHp, 15);
  EXPECT_EQ(MessageManager::instance->lastMessage(), 42);
}

TEST_F(FightTest, TheFirstOpponentDecidesEveryThreeSecondsWithoutBalancing) {
  GameOptions options;
  options.remoteOverrides = {{"UseBalancing", "0"}};
  Start(options);
  // The first wait was drawn at start, before the remote values arrived; every one after is 3 s.
  game().Seconds(3.1);
  // Checked again after another 3 s, so that the interval is seen to hold over a further decision
  // and not just once.
  EXPECT_FLOAT_EQ(opponent()._attackInterval, 3.0f);
  game().Seconds(3.0);
  EXPECT_FLOAT_EQ(opponent()._attackInterval, 3.0f);
}

TEST_F(FightTest, APlayerBeatenInTrainingIsExhaustedAndRecovers) {
  Start();
  QuietOpponent();
  DataCtrl::PlayerCurrentHp = 0.1;
  OpponentStrikes();
  ASSERT_TRUE(RunUntil([&] { return playerFlags().isExhausted; }, 2));
  // Exactly 0 and not below, even when the blow takes more than the 0.1 that was left.
  EXPECT_EQ(DataCtrl::PlayerCurrentHp, 0.0);
  EXPECT_GT(opponent().opponentHp, 0);
  ASSERT_TRUE(RunUntil([&] { return !playerFlags().isExhausted; }, 6));
  // Recovery refills the whole total, not just enough to stand up.
  EXPECT_NEAR(DataCtrl::PlayerCurrentHp, stats().playerMaxHpSum, 1e-9);
}

TEST_F(FightTest, TheFinalBlowPaysTheGoldAndTheOpponentRespawnsWhole) {
  Start();
  QuietOpponent();
  // Below the blow's 2.02, so one tap is the final blow.
  opponent().opponentHp = 1;
  // Taken before the kill, so the payment is compared with the reward in force when the blow was
  // struck.
  const double reward = stats().goldRewardSum;
  ASSERT_GT(reward, 0);
  Tap("attackBtn");
  ASSERT_TRUE(RunUntil([&] { return DataCtrl::Gold > 0; }, 2));
  EXPECT_EQ(DataCtrl::Gold, reward);
  EXPECT_EQ(DataCtrl::DestroyedOpponentSum, 1);
  // Exactly one event: a reward paid or reported twice would show up as two.
  EXPECT_EQ(std::count(resourceEvents.begin(), resourceEvents.end(), "Resource"), 1);
  ASSERT_TRUE(RunUntil([&] { return opponent().opponentHp == opponent().opponentMaxHp; }, 5));
  EXPECT_EQ(opponent().opponentHp, 15);
}

TEST_F(FightTest, AnOpponentFellingRightAfterItsRespawnFallsAndRespawnsAgain) {
  // A player who kills in one blow fells the new opponent while its return to idle is still asked for;
  // the fall must win, or the opponent stands at 0 hit points and the fight stops for good.
  Start();
  QuietOpponent();
  // The second round starts from an opponent that has just come back from the forced fall, which
  // shows that the fall left nothing behind to stop a normal one.
  for (int round = 0; round < 2; ++round) {
    opponent().opponentHp = 1;
    Tap("attackBtn");
    ASSERT_TRUE(RunUntil([&] { return opponent().opponentHp <= 0; }, 2)) << round;
    ASSERT_TRUE(RunUntil([&] { return opponent().opponentHp == opponent().opponentMaxHp; }, 5)) << round;
    // Proves the precondition of the case: the request to return to idle is still set when the
    // next fall begins.
    ASSERT_TRUE(opponent().OpponentAnim->GetBool(triggers::ToIdle));
    // The fall is forced by hand, because a tapped attack needs several frames to land and the
    // idle request could be gone by then.
    opponent().opponentHp = 0;
    opponent().OnOpponentDie();
    EXPECT_TRUE(RunUntil([&] { return opponent().opponentHp == opponent().opponentMaxHp; }, 5)) << round;
  }
}

}  // namespace
}  // namespace game
