// The player's side of the fight at its edges: how often criticals land, a guard held until the
// stamina runs out, a blow into a dodge, fever's free attacks, the auto-touch play, and the fight
// buttons greyed out, pointing and bouncing.

#include "game/combat/player_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/anim_event_manager.h"
#include "game/combat/attack_button.h"
#include "game/combat/fight_triggers.h"
#include "game/combat/image_bouncer.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/parry_button.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/effects/object_pooling_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

// Every case runs in a whole started game and reaches it through the live singletons. The
// accessors look the instance up on each call and dereference it unchecked, so they work only once
// SetUp has started the game.
struct PlayerControllerTest : ::testing::Test {
  testing::Scenario game{{}, testing::Scenario::Touch::ByHand};

  void SetUp() override {
    game.StartInGame();
    game.Frames(2);                  // the remote table reports, the fight buttons open
    opponent().StopAllCoroutines();  // the opponent stands still unless a case moves it
  }
  PlayerData& stats() { return *PlayerData::Instance; }
  OpponentManager& opponent() { return *OpponentManager::instance; }
  PlayerController& controller() { return *PlayerController::Instance; }
  AnimEventManager& playerFlags() { return *controller().playerAnimEventManager; }
  AnimEventManager& opponentFlags() { return *opponent().OpponentAnimEventManager; }
  engine::Button& Button(const char* name) {
    return *game.engine().Find(name)->GetComponent<engine::Button>();
  }

  // The tap goes through the engine's input queue, and one frame is run so that it has been
  // handled when the helper returns. The lambda copies the pointer, so nothing dangles when it
  // runs later.
  void Tap(const char* name) {
    engine::Button* button = &Button(name);
    game.engine().QueueInput([button] { button->Tap(); });
    game.Frames(1);
  }
  // Each call costs one frame, so a press followed by a release holds the button for at least that
  // long.
  void Press(const char* name, bool down) {
    engine::Button* button = &Button(name);
    game.engine().QueueInput([button, down] { down ? button->Press() : button->Release(true); });
    game.Frames(1);
  }
  // The condition is tested before each frame and once more after the last, so one that already
  // holds costs no time. The limit is counted in frames at 60 a second: 0.5 s gives up after 30.
  template <typename Done>
  bool RunUntil(Done done, double seconds = 5) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      game.Frames(1);
    }
    return done();
  }
};

TEST_F(PlayerControllerTest, CriticalsLandAtTheirChanceInTenthsOfAPercent) {
  // The share is the probability divided by 1000, so 250 expects 0.25. Both ends have no
  // tolerance: 0 must not produce a single critical and 1000 must produce nothing else. At 25 %
  // the standard deviation is about 0.14 %, so 0.5 % leaves more than three of them.
  struct Case {
    int probability;
    double share;
    double tolerance;
  };
  // 100 000 blows: the 1.0 % case has a standard deviation of 0.03 %.
  const Case cases[] = {{10, 0.010, 0.001}, {250, 0.25, 0.005}, {0, 0, 0}, {1000, 1, 0}};
  constexpr int kBlows = 100000;
  // No player strikes this often: the damage numbers of so many blows in one frame would only pile up.
  ObjectPoolingManager::instance->node().Destroy();
  game.Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "probability " << c.probability);
    controller().probability = c.probability;
    int criticals = 0;
    for (int blow = 0; blow < kBlows; ++blow) {
      // Renewed before each blow so that the opponent outlives the whole run; ordinary damage is
      // too small to change a double of this size at all.
      opponent().opponentHp = 1e300;
      DataCtrl::PlayerCurrentHp = 10.0;
      controller().DoAttack();
      // An ordinary blow leaves the factor at 1. The count therefore relies on
      // appliedCriticalPower being something other than 1.
      if (controller().criticalPow != 1) {
        EXPECT_EQ(controller().criticalPow, stats().appliedCriticalPower);
        ++criticals;
      }
    }
    EXPECT_NEAR(static_cast<double>(criticals) / kBlows, c.share, c.tolerance);
  }
}

TEST_F(PlayerControllerTest, AHeldGuardCostsItsBlockCostEverySecondAndDropsWhenStaminaRunsOut) {
  // The time from the press until the guard counts as Blocking: the lead-in, then the parry
  // window.
  const double lead = PlayerController::kGuardLeadIn + GameConfig::Instance->parryWindowDuration;
  const double cost = stats().blockCost;
  // With a free guard the stamina could not run out, and the second half of the case would prove
  // nothing.
  ASSERT_GT(cost, 0);
  DataCtrl::PlayerCurrentStamina = stats().playerMaxStaminaSum;
  Press("parryBtn", true);
  ASSERT_TRUE(RunUntil([&] { return controller().CurrentState() == PlayerController::BlockState::Blocking; },
                       lead + 0.1));
  const double blocking = DataCtrl::PlayerCurrentStamina;
  // Three one-second charges fit, and the extra 0.05 s keeps the third from slipping past the end
  // through frame rounding. The tight tolerance below also shows that no stamina flows back while
  // the guard is held.
  game.Seconds(3.05);
  EXPECT_NEAR(blocking - DataCtrl::PlayerCurrentStamina, 3 * cost, 1e-9);
  EXPECT_EQ(controller().CurrentState(), PlayerController::BlockState::Blocking);

  // Less than one more second's worth: the next charge empties the bar and the guard comes down.
  DataCtrl::PlayerCurrentStamina = cost / 2;
  ASSERT_TRUE(
      RunUntil([&] { return controller().CurrentState() == PlayerController::BlockState::None; }, 1.1));
  // The charge leaves the bar at minus half the cost, and PlayerData::Update is what raises it to
  // zero. The extra frame makes sure that this step has run after the charge.
  game.Frames(1);
  EXPECT_EQ(DataCtrl::PlayerCurrentStamina, 0.0);  // the overdraft is clamped
  EXPECT_TRUE(RunUntil([&] { return !playerFlags().isDefense && playerFlags().isIdle; }, 1));
}

// A blow may cost more than is left (auto-touch attacks whatever the stamina): the saved stamina stops
// at 0 at once, and no read of it in between meets a value below the bar.
TEST_F(PlayerControllerTest, ABlowThatCostsMoreThanIsLeftEmptiesTheBarAndNoMore) {
  ASSERT_GT(stats().attackCost, 0);
  engine::LogCapture capture;
  DataCtrl::PlayerCurrentStamina = stats().attackCost / 4;
  controller().DoAttack();
  EXPECT_EQ(game.prefs().GetString("playerCurrentStamina"), "0");
  EXPECT_EQ(DataCtrl::PlayerCurrentStamina, 0.0);
  EXPECT_EQ(capture.Count("playerCurrentStamina"), 0u) << "no read finds it outside its range";
}

TEST_F(PlayerControllerTest, ABlowIntoADodgeStaggersThePlayerAndTheOpponentStrikesBackAtOnce) {
  opponent().OpponentAnim->SetTrigger(triggers::Avoid);
  // The blow has to fall while the dodge flag is up, so the flag is waited for and not assumed
  // from the trigger.
  ASSERT_TRUE(RunUntil([&] { return opponentFlags().isAvoid; }, 0.2));
  const double hp = opponent().opponentHp;
  // Any value but zero would do; it lets the check below tell a reset from a counter that was
  // never touched.
  opponent().hitCount = 2;
  controller().DoAttack();
  EXPECT_EQ(opponent().opponentHp, hp);
  EXPECT_EQ(opponent().hitCount, 0);
  // The counter-attack starts in the same step, not at the opponent's next decision.
  EXPECT_TRUE(opponentFlags().isCounterAttack);
  EXPECT_FALSE(opponentFlags().isAvoid);
  // The player's stun is looked at one frame later, while the opponent's flags above are checked
  // with no frame in between.
  game.Frames(1);
  EXPECT_TRUE(playerFlags().isStun);
}

TEST_F(PlayerControllerTest, FeverAttacksForFreeEvenWithoutStamina) {
  struct Case {
    bool fever;
    double paid;  // times the attack cost
  };
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    SCOPED_TRACE(::testing::Message() << "fever " << c.fever);
    DataCtrl::IsFever = c.fever;
    // Fever raises playerPowerSum and through it attackCost, so the totals are derived again after
    // the switch. DoAttack is then called without running a frame, which keeps regeneration out of
    // the measured difference.
    stats().UpdateAllPlayerDatas();
    DataCtrl::PlayerCurrentStamina = 10.0;
    controller().DoAttack();
    EXPECT_NEAR(10 - DataCtrl::PlayerCurrentStamina, c.paid * stats().attackCost, 1e-9);
  }
  DataCtrl::IsFever = true;
  stats().UpdateAllPlayerDatas();
  opponent().opponentHp = opponent().opponentMaxHp;
  DataCtrl::PlayerCurrentStamina = 0.0;
  // Calling DoAttack above measured only the price. Here the tap must first be accepted with an
  // empty bar and then do damage within a second.
  Tap("attackBtn");
  EXPECT_TRUE(RunUntil([&] { return opponent().opponentHp < opponent().opponentMaxHp; }, 1));
}

TEST_F(PlayerControllerTest, AutoTouchPlaysWithoutTapsAndRestsWhenTheStaminaIsShort) {
  EXPECT_FALSE(controller().autoTouchEnabled);
  const double hp = opponent().opponentHp;
  game.Seconds(1);
  EXPECT_EQ(opponent().opponentHp, hp);  // nobody taps, nothing happens

  controller().autoTouchEnabled = true;
  DataCtrl::PlayerCurrentStamina = 0.0;
  // No stamina: the refusal of a tap does not apply, the fighter catches its breath instead.
  ASSERT_TRUE(RunUntil([&] { return playerFlags().isRest; }, 0.5));
  EXPECT_EQ(opponent().opponentHp, hp);

  // A full bar ends the need to rest. Five seconds leave room for the rest to finish and for a
  // blow to land.
  DataCtrl::PlayerCurrentStamina = stats().playerMaxStaminaSum;
  EXPECT_TRUE(RunUntil([&] { return opponent().opponentHp < hp; }, 5));
}

TEST_F(PlayerControllerTest, AutoTouchFightsOnAfterAKill) {
  controller().autoTouchEnabled = true;
  opponent().opponentHp = 0.5;
  ASSERT_TRUE(RunUntil([] { return DataCtrl::DestroyedOpponentSum >= 1; }, 5));
  // Full hit points mark the next opponent as ready. Without this wait the last check could pass
  // on the hit points left by the kill.
  ASSERT_TRUE(RunUntil([&] { return opponent().opponentHp == opponent().opponentMaxHp; }, 5));
  DataCtrl::PlayerCurrentStamina = stats().playerMaxStaminaSum;
  EXPECT_TRUE(RunUntil([&] { return opponent().opponentHp < opponent().opponentMaxHp; }, 5));
}

TEST_F(PlayerControllerTest, AGreyedOutButtonDropsTapsAndHoldsUntilEnabledAgain) {
  auto& attack = *game.engine().Find("attackBtn")->GetComponent<AttackButton>();
  auto& parry = *game.engine().Find("parryBtn")->GetComponent<ParryButton>();
  ASSERT_NE(attack.disableLayer, nullptr);
  EXPECT_EQ(attack.disableLayer->color, engine::Color::Clear());

  attack.DisableButton();
  parry.DisableButton();
  EXPECT_FALSE(attack.IsInteractable);
  EXPECT_EQ(attack.disableLayer->color, (engine::Color{0, 0, 0, 0.5f}));
  Tap("attackBtn");
  Press("parryBtn", true);
  game.Seconds(1);
  EXPECT_EQ(opponent().opponentHp, opponent().opponentMaxHp);
  EXPECT_EQ(controller().CurrentState(), PlayerController::BlockState::None);

  // Greyed out while the guard is up (the tutorial does this at the stagger): the button lets go at
  // once, so no guard outlives the press that raised it and nothing keeps charging for it.
  parry.EnableButton();
  Press("parryBtn", true);
  ASSERT_EQ(controller().CurrentState(), PlayerController::BlockState::ParryWindow);
  game.Seconds(PlayerController::kGuardLeadIn + GameConfig::Instance->parryWindowDuration + 0.1);
  ASSERT_EQ(controller().CurrentState(), PlayerController::BlockState::Blocking);
  parry.DisableButton();
  game.Seconds(PlayerController::kReleaseResetDelay + 0.05);
  EXPECT_EQ(controller().CurrentState(), PlayerController::BlockState::None);
  ASSERT_TRUE(RunUntil([&] { return playerFlags().isIdle && !playerFlags().isDefense; }, 1));
  DataCtrl::PlayerCurrentStamina = stats().playerMaxStaminaSum;
  const double stamina = DataCtrl::PlayerCurrentStamina;
  game.Seconds(2.05);
  EXPECT_GE(DataCtrl::PlayerCurrentStamina.Get(), stamina) << "no guard is charged any more";
  Press("parryBtn", false);  // the finger comes up later: nothing more to release
  EXPECT_EQ(controller().CurrentState(), PlayerController::BlockState::None);
  parry.EnableButton();
  Press("parryBtn", true);
  EXPECT_EQ(controller().CurrentState(), PlayerController::BlockState::ParryWindow) << "a new press guards";
  Press("parryBtn", false);
  ASSERT_TRUE(RunUntil([&] { return playerFlags().isIdle; }, 1));

  attack.EnableButton();
  EXPECT_EQ(attack.disableLayer->color, engine::Color::Clear());
  Tap("attackBtn");
  EXPECT_TRUE(RunUntil([&] { return opponent().opponentHp < opponent().opponentMaxHp; }, 1));
}

TEST_F(PlayerControllerTest, TheAttackTutorialHintGoesAwayWithTheFirstTap) {
  auto& attack = *game.engine().Find("attackBtn")->GetComponent<AttackButton>();
  ASSERT_NE(attack.animatedClickImage, nullptr);
  // Step 0 is the control: the tap still counts as a click, but the hint stays visible. Only at
  // the attack step does it disappear.
  for (const int step : {0, AttackButton::kAttackTutorialStep}) {
    SCOPED_TRACE(::testing::Message() << "tutorial step " << step);
    DataCtrl::CurrentTutorialStep = step;
    attack.ShowClickImage();
    int clicks = 0;
    // The counter is declared before the subscription and so outlives it, which the captured
    // reference needs.
    engine::Subscription sub = attack.OnButtonClick.Subscribe([&] { ++clicks; });
    Tap("attackBtn");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(attack.animatedClickImage->activeSelf(), step != AttackButton::kAttackTutorialStep);
    game.Seconds(1);  // the attack plays out
  }
}

TEST_F(PlayerControllerTest, TheHintBreathesAroundItsBuiltScale) {
  engine::Node& hint = *game.engine().Find("attackBtn/animatedClickImage");
  // A scale of 2 shows that the bounce multiplies the node's own scale and does not replace it. As
  // z starts at half of x, it must stay exactly half in every frame.
  hint.localScale = {2, 2, 1};
  hint.SetActive(true);
  const auto& bouncer = *hint.GetComponent<ImageBouncer>();
  // Both start outside the range of the swing, so the first frame replaces them.
  float low = 10, high = 0;
  for (int frame = 0; frame < 120; ++frame) {
    game.Frames(1);
    // Read after the frame, so that the expected value uses the same time as the bouncer did.
    const double time = game.engine().clock().time;
    const float expected =
        2 * (1 + bouncer.bounceAmplitude * static_cast<float>(std::sin(time * bouncer.bounceSpeed)));
    ASSERT_NEAR(hint.localScale.x, expected, 1e-5) << "frame " << frame;
    EXPECT_EQ(hint.localScale.z, hint.localScale.x / 2);
    low = std::min(low, hint.localScale.x);
    high = std::max(high, hint.localScale.x);
  }
  EXPECT_NEAR(low, 1.8f, 0.01f);
  EXPECT_NEAR(high, 2.2f, 0.01f);
}

}  // namespace
}  // namespace game
