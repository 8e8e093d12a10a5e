// The signal cues: receivers' rules over the progress conditions, their saved keys, and the scene's cues
// as a player meets them.

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/combat/challenge_manager.h"
#include "game/combat/opponent_frame.h"
#include "game/combat/opponent_manager.h"
#include "game/core/data_ctrl.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/upgrade_manager.h"
#include "game/rewards/costume_weapon_difference_cue.h"
#include "game/rewards/signal_trigger_manager.h"
#include "game/rewards/signal_trigger_receiver.h"
#include "game/rewards/soft_signal_cue.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using E = EventTriggers;
using Op = TestOperation;

// Runs a whole game scene per Start and reads the cues by node name, while Probe gives a test its
// own receiver with a rule of its choosing, apart from the cues the scene brings.
struct SignalTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> scenario;
  void Start(GameOptions options = {}, const std::function<void()>& save = {}) {
    scenario = std::make_unique<testing::Scenario>(std::move(options));
    // Runs once the scenario exists but before the scene starts, so the first evaluation already
    // sees the levels it sets.
    if (save) save();
    game().StartInGame();
    game().Frames(2);
  }
  testing::Scenario& game() { return *scenario; }
  SignalTriggerManager& manager() { return *SignalTriggerManager::Instance; }
  // Reads the node's own switch and not its parents', so a marker inside a closed panel can still
  // count as active.
  bool Active(const char* name) { return game().engine().Find(name)->activeSelf(); }
  void Tap(const char* name) {
    engine::Button* button = game().engine().Find(name)->GetComponent<engine::Button>();
    game().engine().QueueInput([button] { button->Tap(); });
    game().Frames(1);
  }

  // A receiver on a node of its own whose last signal is kept in `shown`.
  struct Probe {
    SignalTriggerReceiver* receiver = nullptr;
    // Shared because MakeProbe returns the probe by value: the callbacks and the returned copy
    // must keep pointing at the same number.
    std::shared_ptr<int> shown = std::make_shared<int>(-1);  // -1 none yet, 0 inactive, 1 active
    engine::Subscription on, off;
  };
  // The rule is filled in after the component is added. An evaluation set off by its creation
  // finds no terms and raises nothing, so shown stays -1 until a later condition arrives.
  Probe MakeProbe(const char* name, std::vector<SignalTriggerHolder> rule, bool isUnique = false) {
    engine::Node& node = game().engine().CreateNode(name);
    Probe probe;
    probe.receiver = &node.AddComponent<SignalTriggerReceiver>();
    probe.receiver->eventTriggers = std::move(rule);
    probe.receiver->isUnique = isUnique;
    probe.on = probe.receiver->ActiveSignal.Subscribe([shown = probe.shown] { *shown = 1; });
    probe.off = probe.receiver->InactiveSignal.Subscribe([shown = probe.shown] { *shown = 0; });
    return probe;
  }
};

TEST_F(SignalTest, RulesSwitchTheirCueAsTheConditionsChange) {
  Start();
  // The AND term can only veto and the OR term can only switch on. With power true and stamina
  // false neither raises a signal, so the cue keeps its earlier 0; stamina true then raises 1.
  Probe both = MakeProbe("both", {{E::OnPowerUpgradeLevelReached, false, Op::AND},
                                  {E::OnStaminaUpgradeLevelReached, false, Op::OR}});
  // Inverted: a status of false makes the term true, so the cue is up until the win arrives.
  Probe beforeWin = MakeProbe("beforeWin", {{E::OnFirstChallengeWin, true, Op::NONE}});
  struct Step {
    E condition;
    bool status;
    int both, beforeWin;
  };
  // Power alone keeps the AND/OR rule off; both switch it on; power lost switches it off again.
  for (const Step s :
       {Step{E::OnFirstChallengeWin, false, 0, 1}, Step{E::OnPowerUpgradeLevelReached, true, 0, 1},
        Step{E::OnStaminaUpgradeLevelReached, true, 1, 1}, Step{E::OnPowerUpgradeLevelReached, false, 0, 1},
        Step{E::OnFirstChallengeWin, true, 0, 0}}) {
    // The status is given directly instead of being computed from the player's levels, which a
    // fresh save would leave low.
    manager().RaiseCondition(s.condition, s.status);
    EXPECT_EQ(*both.shown, s.both) << static_cast<int>(s.condition) << s.status;
    EXPECT_EQ(*beforeWin.shown, s.beforeWin) << static_cast<int>(s.condition) << s.status;
  }
}

TEST_F(SignalTest, ReceiversSharingANameKeepTheirOwnSavedKeys) {
  Start();
  Probe first = MakeProbe("Hint", {{E::OnPowerUpgradeLevelReached, false, Op::NONE}}, true);
  engine::Node& holder = game().engine().CreateNode("Holder");
  engine::Node& second = holder.AddChild("Hint");
  auto& other = second.AddComponent<SignalTriggerReceiver>();
  other.eventTriggers = {{E::OnPowerUpgradeLevelReached, false, Op::NONE}};
  other.isUnique = true;
  // Both have the same name and the same condition, so only the object paths, one under Holder,
  // can tell the keys apart.
  EXPECT_NE(first.receiver->SavedKey(), other.SavedKey());
  // Needed before SignalUsed, which saves nothing while the cue is down.
  first.receiver->ActivateSignal();
  first.receiver->SignalUsed();
  EXPECT_TRUE(first.receiver->IsUsed());
  EXPECT_FALSE(other.IsUsed()) << "one's use never silences the other";
}

TEST_F(SignalTest, AnUnreadableRemoteThresholdKeepsTheSceneThreshold) {
  GameOptions options;
  options.remoteOverrides = {{"UpgradesLevelThresholdSignal", "-1"}, {"HighestCostumeWeaponSignal", "-1"}};
  Start(options);
  // 5 and 2 are the manager's own defaults, which -1 must not replace.
  EXPECT_EQ(manager().UpgradesLevelThreshold, 5);
  EXPECT_EQ(manager().HighestUnlockedCostumeWeapon, 2);
  EXPECT_FALSE(manager().Status(E::OnPowerUpgradeLevelReached)) << "level 1 of a fresh save";
  EXPECT_FALSE(manager().Status(E::OnCostumeWeaponLevelReached));
  EXPECT_FALSE(Active("UpgradeSignalMarker"));
}

TEST_F(SignalTest, TheUpgradeCueShowsPastThePowerThresholdAndStaysOffOnceUsed) {
  // Level 6 is already in place when the scene starts, so the cue must appear without any upgrade
  // event.
  Start({}, [] { DataCtrl::PlayerPowerLv = 6; });
  EXPECT_TRUE(Active("UpgradeSignalMarker"));
  Tap("BottomBtn1");
  EXPECT_FALSE(Active("UpgradeSignalMarker"));
  // The receiver's object name followed by the condition of each of its two terms, in rule order.
  EXPECT_EQ(game().prefs().GetInt("UpgradeSignal_OnPowerUpgradeLevelReached_OnStaminaUpgradeLevelReached", 0),
            1);
  // The same scenario goes on, so the save and power level 6 survive the reload; only the saved
  // use keeps the marker off.
  game().app().LoadGameScene();
  game().Frames(2);
  EXPECT_FALSE(Active("UpgradeSignalMarker"));
}

TEST_F(SignalTest, TheUpgradeCueWaitsForTheThresholdAndLeavesWhenStaminaCatchesUp) {
  // One below the threshold of 5; reaching exactly 5 below is enough to show the cue.
  Start({}, [] { DataCtrl::PlayerPowerLv = 4; });
  EXPECT_FALSE(Active("UpgradeSignalMarker"));
  DataCtrl::PlayerPowerLv = 5;
  // Writing the level alone tells nobody: the event is what makes the manager compute the
  // condition again.
  UpgradeManager::PowerUpgrade.Raise();
  EXPECT_TRUE(Active("UpgradeSignalMarker"));
  DataCtrl::PlayerMaxStaminaLv = 5;
  UpgradeManager::StaminaUpgrade.Raise();
  // Power still meets its threshold here, so it is the stamina condition, now true, that takes the
  // cue down.
  EXPECT_FALSE(Active("UpgradeSignalMarker"));
}

// A one-shot cue is used up when the player follows it: a tap on its button that opens the panel while
// the cue is up. The panel opened before the cue's condition held, and the tap that closes the panel the
// cue appeared over, leave it for later.
TEST_F(SignalTest, AOneShotCueIsUsedUpOnlyByOpeningItsPanelWhileItIsShown) {
  struct Case {
    const char* button;
    const char* cue;
    const char* key;
    std::function<void()> reach;  // makes the cue's condition hold
  };
  const Case cases[] = {
      {"BottomBtn1", "UpgradeSignalMarker",
       "UpgradeSignal_OnPowerUpgradeLevelReached_OnStaminaUpgradeLevelReached",
       [] {
         DataCtrl::PlayerPowerLv = 5;
         UpgradeManager::PowerUpgrade.Raise();
       }},
      {"BottomBtn3", "OpponentSignalBubble", "OpponentSignal_OnFirstChallengeWin",
       [] {
         DataCtrl::ChallengeLv = 2;
         ChallengeManager::ChallengeBeat.Raise();
       }},
      {"ChallengeBtn", "ChallengeSignalBubble", "ChallengeSignal_OnHPUpgradeLevelReached_OnFirstChallengeWin",
       [] {
         DataCtrl::PlayerMaxHpLv = 5;
         UpgradeManager::HealthUpgrade.Raise();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue);
    scenario.reset();  // a fresh save for each cue
    Start();
    // If the cue were already up, the first tap would use it up and the later steps would prove
    // nothing.
    ASSERT_FALSE(Active(c.cue));
    Tap(c.button);  // opens the panel before the condition holds
    c.reach();      // as bought or won meanwhile
    EXPECT_TRUE(Active(c.cue));
    Tap(c.button);  // closes the panel
    EXPECT_TRUE(Active(c.cue)) << "closing the panel does not follow the cue";
    // Zero is also what a missing key reads as, so nothing may have been saved by the first two
    // taps.
    EXPECT_EQ(game().prefs().GetInt(c.key, 0), 0);
    Tap(c.button);  // opens it with the cue up
    EXPECT_FALSE(Active(c.cue));
    EXPECT_EQ(game().prefs().GetInt(c.key, 0), 1);
  }
}

TEST_F(SignalTest, TheFirstChallengeWinSwapsTheChallengeBubbleForTheNewOpponent) {
  // Health level 5 meets the bubble's first condition, and the missing win meets its second.
  Start({}, [] { DataCtrl::PlayerMaxHpLv = 5; });
  EXPECT_TRUE(Active("ChallengeSignalBubble"));
  EXPECT_FALSE(Active("OpponentSignalBubble"));
  // Level 2 equals the manager's FirstChallengeWin, so the win condition turns true: it hides one
  // bubble and shows the other.
  DataCtrl::ChallengeLv = 2;
  ChallengeManager::ChallengeBeat.Raise();
  EXPECT_FALSE(Active("ChallengeSignalBubble"));
  EXPECT_TRUE(Active("OpponentSignalBubble"));
  const auto& rows = OpponentManager::instance->opponentFrames;
  // Rows count from 0, so only the third one may carry the unlock marker.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->UnlockFrame()->activeSelf(), i == 2) << i;
  Tap("BottomBtn3");
  EXPECT_FALSE(Active("OpponentSignalBubble"));
  EXPECT_TRUE(rows[2]->UnlockFrame()->activeSelf()) << "the row's marker follows the ladder, not a tap";
}

TEST_F(SignalTest, TheLaggingGachaBoxPulses) {
  struct Case {
    int weapon, costume;
    bool button, weaponBox, armorBox;
  };
  // The box that lags is the one marked: 5 against 2 marks armor, 2 against 5 marks weapon, and a
  // gap of 1, as in 3 against 2, marks neither and leaves the button alone.
  for (const Case c :
       {Case{5, 2, true, false, true}, Case{2, 5, true, true, false}, Case{3, 2, false, false, false}}) {
    Start();
    // The levels a run of draws has reached (the gacha's start-up computes them from the draw counts).
    DataCtrl::WeaponGachaLv = c.weapon;
    DataCtrl::CostumeGachaLv = c.costume;
    GachaManager::gachaPurchased.Raise();
    EXPECT_EQ(Active("GachaSignalRipple"), c.button) << c.weapon << "/" << c.costume;
    EXPECT_EQ(Active("weaponBoxSignalMarker"), c.weaponBox) << c.weapon << "/" << c.costume;
    EXPECT_EQ(Active("armorBoxSignalMarker"), c.armorBox) << c.weapon << "/" << c.costume;
    // Start builds its new scenario before it lets go of the old one, so the old one is released
    // here first.
    scenario.reset();
  }
}

TEST_F(SignalTest, TheGachaCueLeavesTheButtonThenTheBoxOnceDrawnFrom) {
  // Enough gems for the draw at the end to go through.
  Start({}, [] { DataCtrl::Gem = 100000; });
  // Weapon trails costume by 3 levels, so the weapon box is the one to be marked.
  DataCtrl::WeaponGachaLv = 1;
  DataCtrl::CostumeGachaLv = 4;
  GachaManager::gachaPurchased.Raise();
  ASSERT_TRUE(Active("GachaSignalRipple"));
  Tap("BottomBtn4");
  EXPECT_FALSE(Active("GachaSignalRipple"));
  EXPECT_TRUE(Active("weaponBoxSignalMarker")) << "the box keeps pulsing inside the panel";
  // The button's cue is one-shot and its use is saved, while the box's marker goes by its own
  // state and waits for a draw.
  EXPECT_EQ(game().prefs().GetInt("GachaSignal_OnCostumeWeaponLevelReached", 0), 1);
  Tap("weaponGachaBtn1");
  EXPECT_FALSE(Active("weaponBoxSignalMarker"));
}

}  // namespace
}  // namespace game
