// The first-fight tutorial played through its buttons on a fresh save, as a new player meets it.

#include "game/rewards/tutorial_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/anim_event_manager.h"
#include "game/combat/attack_button.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/parry_button.h"
#include "game/combat/player_controller.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

// Hash of the animator parameter that OpponentSpeed reads. The cases expect 0 while the opponent
// is frozen and 1 when it moves at normal speed.
const int kSpeed = engine::Animator::StringToHash("AnimSpeedMultiplier");

// The setting travels as text, as remote settings do: the default "1" lets the tutorial start on a
// fresh save and "0" switches it off.
GameOptions WithTutorial(const char* on = "1") {
  GameOptions options;
  options.remoteOverrides = {{"InputTutorial", on}};
  return options;
}

// Each case owns one Scenario, and the accessors work only after Start has built it. They fetch
// the managers anew at each call, so a case that reloads the scene doesn't hold on to an object of
// the closed one.
struct TutorialTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> scenario;
  // Runs after the app exists and before the game scene starts: a case's save.
  void Start(GameOptions options = WithTutorial(), const std::function<void()>& save = {}) {
    // make_unique builds the new scenario before the assignment destroys the old one. A case that
    // calls Start in a loop therefore resets `scenario` at the end of each round, or two of them
    // would exist at once.
    scenario = std::make_unique<testing::Scenario>(std::move(options));
    if (save) save();
    game().StartInGame();
    game().Frames(2);  // the remote settings arrive, the fight buttons open
  }
  testing::Scenario& game() { return *scenario; }
  OpponentManager& opponent() { return *OpponentManager::instance; }
  PlayerController& controller() { return *PlayerController::Instance; }
  TutorialManager& tutorial() { return *TutorialManager::instance; }
  // The saved number, to be read as a TutorialStep: 1 is Attack, 2 Parry, 3 CounterAttack, 4
  // Success and 0 None.
  int Step() { return DataCtrl::CurrentTutorialStep; }
  bool Active(const char* name) { return game().engine().Find(name)->activeSelf(); }
  float OpponentSpeed() { return opponent().OpponentAnim->GetFloat(kSpeed); }
  engine::Button& ButtonOf(const char* name) {
    return *game().engine().Find(name)->GetComponent<engine::Button>();
  }
  void Tap(const char* name) {
    engine::Button* button = &ButtonOf(name);
    // The tap goes through the input queue, and one frame is stepped after it. The pointer is
    // captured by value because the local variable must not be needed when the lambda runs.
    game().engine().QueueInput([button] { button->Tap(); });
    game().Frames(1);
  }
  void Press(const char* name, bool down) {
    engine::Button* button = &ButtonOf(name);
    // Press and release are queued by separate calls, so a case can keep the button down for some
    // frames in between, which Tap can't do.
    game().engine().QueueInput([button, down] { down ? button->Press() : button->Release(true); });
    game().Frames(1);
  }
  template <typename Done>
  bool RunUntil(Done done, double seconds) {
    // Counts 60 frames to the second, so 2 seconds allow at most 120 frames. The condition is
    // tested before each frame and once more after the last, so one met by the final frame still
    // counts.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      game().Frames(1);
      // Checked after each frame stepped here, so use RunUntil only while the tutorial runs: once
      // it ends and auto-touch comes back on, this would fail.
      EXPECT_FALSE(controller().autoTouchEnabled) << "auto-touch stays off while the tutorial runs";
    }
    return done();
  }
  // Taps ATTACK every half second until `done` holds.
  template <typename Done>
  bool AttackUntil(Done done, double seconds) {
    // A round is one tap and up to 30 further frames, and `t` counts rounds rather than frames
    // played. With 120 seconds that makes at most 240 taps before the last check.
    for (double t = 0; t < seconds; t += 0.5) {
      if (done()) return true;
      Tap("attackBtn");
      if (RunUntil(done, 0.5)) return true;
    }
    return done();
  }
};

TEST_F(TutorialTest, AFreshSavePlaysAttackParryAndCounterThenGetsItsMenusBack) {
  // Auto-touch comes on at every start; it must not play the steps.
  Start();

  EXPECT_EQ(Step(), 1);
  EXPECT_TRUE(tutorial().TutorialRunning());
  EXPECT_TRUE(Active("attackBtn/animatedClickImage"));
  EXPECT_FALSE(ButtonOf("parryBtn").interactable);
  for (const char* menu : {"BottomBtn0", "BottomBtn1", "BottomBtn2", "BottomBtn3", "BottomBtn4", "BottomBtn8",
                           "OptionBtn", "GoldModeBtn", "GemShopBtn"}) {
    EXPECT_FALSE(Active(menu)) << menu;
  }
  EXPECT_TRUE(DataCtrl::OpponentOnlyIdle);

  // Step 1: the opponent stands still while the player beats it; its reload opens the parry step.
  ASSERT_TRUE(AttackUntil([&] { return Step() == 2; }, 120));
  EXPECT_FALSE(DataCtrl::OpponentOnlyIdle);
  EXPECT_TRUE(DataCtrl::OpponentOnlyAttack);
  EXPECT_FALSE(Active("attackBtn/animatedClickImage"));
  EXPECT_FALSE(ButtonOf("attackBtn").interactable);

  // Step 2: the first swing freezes before it lands and the parry hint shows.
  ASSERT_TRUE(RunUntil([&] { return Active("parryBtn/animatedClickImage"); }, 20));
  // Taken while the swing is frozen. The later checks ask for at least this value, not for
  // equality, so hit points may rise meanwhile and only a loss fails.
  const double hp = DataCtrl::PlayerCurrentHp;
  game().Seconds(1);
  EXPECT_EQ(OpponentSpeed(), 0.0f);
  // The attack flag is still set, which shows that the swing is held part-way and not cancelled.
  EXPECT_TRUE(opponent().OpponentAnimEventManager->isAttack);
  EXPECT_GE(DataCtrl::PlayerCurrentHp.Get(), hp) << "the frozen blow never lands";
  EXPECT_TRUE(ButtonOf("parryBtn").interactable);
  // The guard is held: it rises at the press and the frozen swing goes on into it.
  Press("parryBtn", true);
  EXPECT_EQ(OpponentSpeed(), 1.0f);
  EXPECT_FALSE(Active("parryBtn/animatedClickImage"));
  // Press has already stepped one frame, so the button has been down for about four when the
  // release is queued.
  game().Frames(3);
  Press("parryBtn", false);
  ASSERT_TRUE(RunUntil([&] { return Step() == 3; }, 2));
  EXPECT_GE(DataCtrl::PlayerCurrentHp.Get(), hp) << "parried: no damage";

  // Step 3: the staggered opponent freezes; one counter-attack takes exactly its remaining hit points.
  game().Frames(2);
  EXPECT_EQ(OpponentSpeed(), 0.0f);
  EXPECT_TRUE(Active("attackBtn/animatedClickImage"));
  EXPECT_FALSE(ButtonOf("parryBtn").interactable);
  Tap("attackBtn");
  ASSERT_TRUE(RunUntil([&] { return opponent().opponentHp <= 0; }, 2));
  // The wait above accepts anything at or below zero; this exact comparison shows that the blow
  // doesn't overshoot the remaining hit points.
  EXPECT_EQ(opponent().opponentHp, 0.0);
  ASSERT_TRUE(RunUntil([&] { return Step() == 4; }, 3));
  EXPECT_TRUE(Active("winText"));
  EXPECT_EQ(game().engine().Find("winText")->localScale.x, 1.0f);

  // Two seconds later the tutorial ends for good.
  game().Seconds(TutorialManager::kVictorySeconds + 0.05);
  // The extra 0.05 seconds keep these checks off the very frame on which the victory wait runs
  // out.
  EXPECT_EQ(Step(), 0);
  EXPECT_TRUE(DataCtrl::TutorialDone);
  EXPECT_FALSE(DataCtrl::OpponentOnlyIdle);
  EXPECT_FALSE(DataCtrl::OpponentOnlyAttack);
  EXPECT_FALSE(Active("winText"));
  EXPECT_FALSE(tutorial().TutorialRunning());
  for (const char* menu : {"BottomBtn0", "BottomBtn1", "BottomBtn2", "BottomBtn3", "BottomBtn4", "BottomBtn8",
                           "OptionBtn", "GoldModeBtn", "GemShopBtn"}) {
    EXPECT_TRUE(Active(menu)) << menu;
  }
  EXPECT_TRUE(ButtonOf("attackBtn").interactable);
  EXPECT_TRUE(ButtonOf("parryBtn").interactable);
  EXPECT_FALSE(Active("attackBtn/animatedClickImage"));
  EXPECT_FALSE(Active("parryBtn/animatedClickImage"));
  // The opponent stood at 0 after the counter-attack, so full hit points here show that the ending
  // gives the player a fresh fight.
  EXPECT_EQ(opponent().opponentHp, opponent().opponentMaxHp);
  EXPECT_TRUE(controller().autoTouchEnabled) << "auto-touch comes back as it was";
}

TEST_F(TutorialTest, TheAutoTouchSwitchSetDuringTheLessonIsWhatItsEndHandsBack) {
  for (const bool switchedOff : {false, true}) {
    SCOPED_TRACE(switchedOff ? "switched off" : "left on");
    Start();
    ASSERT_TRUE(TutorialManager::TutorialRunning());
    // Looked up again in each round, because scenario.reset() destroys the scene that this
    // reference points into.
    const engine::Image& image = *game().engine().Find("autoTouchBtn")->GetComponent<engine::Image>();
    EXPECT_EQ(image.color, engine::Color::White()) << "the switch shows what comes after the lesson";
    if (switchedOff) Tap("autoTouchBtn");
    EXPECT_FALSE(controller().autoTouchEnabled) << "the lesson is played by hand either way";
    // White or half grey shows the choice stored for later, not the present state, since
    // autoTouchEnabled is false in both rounds.
    EXPECT_EQ(image.color, switchedOff ? (engine::Color{0.5f, 0.5f, 0.5f, 1}) : engine::Color::White());
    // Ending the lesson directly tests the hand-back without playing the fight through all its
    // steps.
    tutorial().EndTutorial();
    EXPECT_EQ(controller().autoTouchEnabled, !switchedOff);
    scenario.reset();
  }
}

TEST_F(TutorialTest, LeavingTheSceneInTheMiddleMarksItDoneAndFreesTheOpponent) {
  Start();
  ASSERT_TRUE(AttackUntil([&] { return Step() == 2; }, 120));
  game().app().LoadGameScene();  // the scene closes, a new one starts
  game().Frames(2);
  // This flag keeps the new scene from opening the lesson again; the "done" row of the next test
  // shows the same with 0 EXP.
  EXPECT_TRUE(DataCtrl::TutorialDone);
  EXPECT_EQ(Step(), 0);
  EXPECT_FALSE(DataCtrl::OpponentOnlyIdle);
  EXPECT_FALSE(DataCtrl::OpponentOnlyAttack);
  EXPECT_FALSE(TutorialManager::TutorialRunning());
  EXPECT_TRUE(Active("BottomBtn1"));
  EXPECT_EQ(OpponentSpeed(), 1.0f);
}

TEST_F(TutorialTest, NoTutorialForAReturningPlayerOrWhenSwitchedOff) {
  struct Case {
    const char* name;
    const char* inputTutorial;
    double exp;
    bool tutorialDone;
  };
  // Each row breaks one condition and leaves the other two at values that let the tutorial start.
  // The first uses 10 EXP, which equals kMaxStartExp, so the limit itself already counts as a
  // returning player.
  for (const Case c :
       {Case{"ten EXP", "1", 10, false}, Case{"switched off", "0", 0, false}, Case{"done", "1", 0, true}}) {
    // A crash in an earlier tutorial left its flags and step behind.
    Start(WithTutorial(c.inputTutorial), [c] {
      DataCtrl::CurrentExp = c.exp;
      DataCtrl::TutorialDone = c.tutorialDone;
      DataCtrl::OpponentOnlyAttack = true;
      DataCtrl::OpponentOnlyIdle = true;
      DataCtrl::CurrentTutorialStep = 2;
    });
    EXPECT_FALSE(TutorialManager::TutorialRunning()) << c.name;
    EXPECT_EQ(Step(), 0) << c.name;
    EXPECT_FALSE(DataCtrl::OpponentOnlyAttack) << c.name;
    EXPECT_FALSE(DataCtrl::OpponentOnlyIdle) << c.name;
    EXPECT_TRUE(Active("BottomBtn1")) << c.name << ": the menus never hide without a tutorial";
    EXPECT_TRUE(Active("BottomBtn3")) << c.name;
    EXPECT_TRUE(ButtonOf("parryBtn").interactable) << c.name;
    scenario.reset();
  }
}

TEST_F(TutorialTest, TheAttackHintStaysAwayOnceTheOpponentIsNearlyDown) {
  Start();
  // Writing the hit points directly saves playing the fight. Half is five times kHintHpShare, so
  // the hint has to return; the tenth set further down equals that share, and there it has to stay
  // away.
  opponent().opponentHp = opponent().opponentMaxHp * 0.5;
  Tap("attackBtn");
  EXPECT_FALSE(Active("attackBtn/animatedClickImage"));
  game().Seconds(TutorialManager::kHintDelay + 0.1);
  EXPECT_TRUE(Active("attackBtn/animatedClickImage")) << "back after the delay";

  opponent().opponentHp = opponent().opponentMaxHp * 0.1;
  game().Seconds(0.5);
  Tap("attackBtn");
  // Absence needs the longer wait: this runs 0.5 seconds past the delay, while 0.1 was enough
  // above to see the hint return.
  game().Seconds(TutorialManager::kHintDelay + 0.5);
  EXPECT_FALSE(Active("attackBtn/animatedClickImage"));
}

TEST_F(TutorialTest, AfterTheTutorialTheOpponentSwingsAllThreeAttacks) {
  Start(WithTutorial("0"));
  std::set<int> kinds;
  // The wind-up routine draws the kind just before the swing; watch the opponent's clip names.
  for (int frame = 0; frame < 60 * 90 && kinds.size() < 3; ++frame) {
    game().Frames(1);
    const std::string_view state = opponent().OpponentAnim->currentStateName();
    // The last character of the state name is the kind, so "Attack2" gives '2' - '0' = 2. One
    // swing is seen over many frames, but the set keeps it once.
    if (state.starts_with("Attack")) kinds.insert(state.back() - '0');
    DataCtrl::PlayerCurrentHp = 1e9;  // the player outlasts the opponent's blows
  }
  // The loop ends at three kinds or after 60 * 90 = 5400 frames. On a timeout this comparison
  // prints the kinds that were seen, and so which one is missing.
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace game
