// The opponent-selection panel played through its tabs and rows, and the opponent's looks: body-part
// frames, colours, aura and blood in both roster layouts, and the challenge ranks.

#include "game/combat/opponent_manager.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/fighter_look.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_frame.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/rewards/tutorial_manager.h"
#include "game/testing/scenario.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

using engine::Color;

// Reads through the live localization singleton, so call it only after StartIn has brought a game
// up; the expected texts then follow whatever language that game runs in.
std::string L(const std::string& key) {
  return LocalizationManager::Instance->GetLocalizedText(key);
}

// One fixture drives one running game at a time. designSub is declared last and so destroyed
// first: its callback captures this fixture and writes to designEvents, which must outlive it.
struct OpponentManagerTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> game;
  std::vector<std::pair<std::string, float>> designEvents;
  engine::Subscription designSub;

  // The game scene in the chosen layout, with `currentOpponent` and `challengeLv` saved beforehand.
  void StartIn(bool newLayout, int currentOpponent = 0, int challengeLv = 1) {
    GameOptions options;
    options.remoteOverrides = {{"NewProgressionLoop", newLayout ? "1" : "0"}};
    // A case may call StartIn several times, so the old listener and its recorded events go first;
    // leftovers would spoil the exact event counts checked later.
    designSub = {};
    designEvents.clear();
    game.reset();  // one game at a time: the SDK and the save are process-wide
    game = std::make_unique<testing::Scenario>(options);
    // Both values are written before the title scene starts, so the game meets them as an existing
    // save rather than as a change made during play.
    game->prefs().SetInt("currentOpponent", currentOpponent);
    game->prefs().SetInt("challengeLv", challengeLv);
    game->StartInTitle();
    game->Frames(3);  // the remote values arrive before the game scene, so the roster sees the layout
    // A failed ASSERT returns from the enclosing function, which must therefore return void. It
    // stops here before a scene in the wrong layout is loaded.
    ASSERT_EQ(GameConfig::Instance->useNewProgressionLoop, newLayout);
    game->app().LoadGameScene();
    game->Frames(2);
    opponent().StopAllCoroutines();  // the opponent stands still: these cases are not about the fight
    // Subscribing comes last, so events sent while the scenes load are not recorded and the cases
    // count only what their own actions send.
    designSub = halvex::HXAnalytics::Callbacks()->OnSendDesignEventSimple.Subscribe(
        [this](const std::string& id, float value) { designEvents.emplace_back(id, value); });
  }

  // The singleton is looked up on each call and not cached, because StartIn may replace the whole
  // game, and the manager with it, within one case.
  OpponentManager& opponent() { return *OpponentManager::instance; }
  const OpponentData& roster() { return *OpponentData::instance; }
  // The index is the row's place on the page, 0 to 9, not a roster entry: with stage 2 open,
  // row(0) shows entry 20.
  OpponentFrame& row(int i) { return *opponent().opponentFrames[static_cast<size_t>(i)]; }
  // Accepts a bare node name or a parent/child path such as "opponentPanel/profileTab".
  engine::Node& node(const std::string& name) {
    engine::Node* found = game->engine().Find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  // The bottom bar's switcher is not in the scene yet; the cases open the panel themselves.
  void OpenPanel() {
    node("opponentPanel").SetActive(true);
    opponent().UpdateOpponentPanel();
  }
  // The tap goes through the engine's input queue and one frame is run to deliver it, so its
  // effects can be checked as soon as this returns.
  void Tap(const std::string& name) {
    engine::Button* button = node(name).GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    game->engine().QueueInput([button] { button->Tap(); });
    game->Frames(1);
  }
  float IdleSpeed() { return opponent().OpponentAnim->GetFloat(engine::Animator::StringToHash("IdleSpeed")); }
  // The list keeps one slot per possible spot and an empty slot holds kNoBlood, so the shown spots
  // have to be counted; the list's size says nothing about them.
  int ShownBlood() {
    return static_cast<int>(std::count_if(opponent().OpponentBlood.begin(), opponent().OpponentBlood.end(),
                                          [](int spot) { return spot != OpponentManager::kNoBlood; }));
  }
};

TEST_F(OpponentManagerTest, TheFirstStageShowsTheFoughtRowSelectedAndTheLockedRowsCovered) {
  StartIn(false, /*currentOpponent=*/2, /*challengeLv=*/4);
  OpenPanel();
  EXPECT_FALSE(node("opponentPanel/profileTab").activeSelf());
  // If both keys gave the same text, the label check in the loop would pass whichever row was
  // selected.
  ASSERT_NE(L("select"), L("selected"));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(row(i).BgImage()->color, roster().OpponentStageColor[0]);
    EXPECT_EQ(row(i).OpponentImage()->spriteId, "opponent/portrait/" + std::to_string(i));
    EXPECT_EQ(row(i).OpponentNameText()->text, roster().opponentName[static_cast<size_t>(i)]);
    EXPECT_EQ(row(i).SelectedText()->text, L(i == 2 ? "selected" : "select"));
    EXPECT_EQ(row(i).BtnImage()->color, i == 2 ? opponent().SelectColor : opponent().NoneSelectColor);
    // Entries below the challenge level are open: 0 to 3.
    EXPECT_EQ(row(i).LockFrame()->activeSelf(), i >= 4);
    // The cover and the button are separate states: a covered row must also refuse taps, so both
    // are checked against the same limit.
    EXPECT_EQ(row(i).BtnImage()->node().GetComponent<engine::Button>()->interactable, i < 4);
  }
  // The loop compares the rows with the manager's own colour fields; the literal values here pin
  // down those fields themselves.
  EXPECT_EQ(opponent().SelectColor, (Color{1, 0.87058824f, 0.24313726f, 1}));
  EXPECT_EQ(opponent().NoneSelectColor, (Color{0.8901961f, 0.8901961f, 0.8901961f, 1}));
  // Rewards with the player's income factor (2 on a fresh save), shortened: gold 42 x 2, EXP 5 x 4^5 x 2.
  ASSERT_EQ(PlayerData::Instance->goldBuffSum, 2);
  EXPECT_EQ(row(1).GoldRewardText()->text, "84");
  // 4^5 is 1024, so the reward is 5 x 1024 x 2 = 10240, which is shortened to 10.2K.
  EXPECT_EQ(row(5).ExpRewardText()->text, "10.2K");
}

TEST_F(OpponentManagerTest, StageTabsFollowTheChallengeLevelAndTheClassicLayoutKeepsSix) {
  StartIn(false, 0, /*challengeLv=*/21);
  OpenPanel();
  // The nodes for tabs 6 and 7 are still in the scene in this layout; they are left out of the
  // list and switched off.
  ASSERT_EQ(opponent().TapBtnOpponent.size(), 6u);
  EXPECT_FALSE(node("TapBtnOpponent6").activeSelf());
  EXPECT_FALSE(node("TapBtnOpponent7").activeSelf());
  // (21 - 1) / 10 = 2: tabs 0 to 2 show.
  for (int t = 0; t < 6; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(opponent().TapBtnOpponent[static_cast<size_t>(t)]->activeSelf(), t <= 2);
    EXPECT_EQ(opponent().TapBtnText[static_cast<size_t>(t)]->text,
              roster().stageName[static_cast<size_t>(t)]);
    // The panel opens on stage 0 whatever the challenge level, so only tab 0 carries the selected
    // sprite at first.
    EXPECT_EQ(opponent().TapBtnImage[static_cast<size_t>(t)]->spriteId,
              t == 0 ? opponent().selectedTab : opponent().unselectedTab);
  }

  Tap("TapBtnOpponent2");
  EXPECT_EQ(opponent().currentStage, 2);
  // Exactly one event: opening the panel reported nothing, and the tap reports the new stage once,
  // with its number as the value.
  ASSERT_EQ(designEvents.size(), 1u);
  EXPECT_EQ(designEvents[0], (std::pair<std::string, float>{"OpponentStageChange", 2}));
  EXPECT_EQ(opponent().TapBtnImage[2]->spriteId, opponent().selectedTab);
  EXPECT_EQ(opponent().TapBtnImage[0]->spriteId, opponent().unselectedTab);
  EXPECT_EQ(opponent().profileTabImg->spriteId, opponent().unselectedTab);
  // Stage 2 holds entries 20 to 29; the level opens 20 only.
  EXPECT_EQ(row(0).OpponentNameText()->text, roster().opponentName[20]);
  EXPECT_EQ(row(0).BgImage()->color, roster().OpponentStageColor[2]);
  EXPECT_FALSE(row(0).LockFrame()->activeSelf());
  // Row 1 is entry 21, and an entry is open only when it is below the challenge level: 21 < 21
  // fails.
  EXPECT_TRUE(row(1).LockFrame()->activeSelf());
  // The fought opponent is entry 0, which is not on this page, so even the open row offers
  // "select".
  EXPECT_EQ(row(0).SelectedText()->text, L("select"));

  // The profile page is empty, so its tab is not shown; switching to it still works as it did.
  EXPECT_FALSE(node("opponentPanel/profileTabBtn").activeInHierarchy());
  // Called directly, because a tab that is not shown cannot be reached by a player's tap.
  opponent().SwitchToProfile();
  EXPECT_TRUE(node("opponentPanel/profileTab").activeSelf());
  EXPECT_FALSE(node("opponentPanel/opponentTab").activeSelf());
  EXPECT_EQ(opponent().profileTabImg->spriteId, opponent().selectedTab);
  for (const engine::Image* image : opponent().TapBtnImage)
    EXPECT_EQ(image->spriteId, opponent().unselectedTab);
  // A stage tab also leads back from the profile page, so it has to swap the two pages as well as
  // change the stage.
  Tap("TapBtnOpponent1");
  EXPECT_TRUE(node("opponentPanel/opponentTab").activeSelf());
  EXPECT_FALSE(node("opponentPanel/profileTab").activeSelf());
}

TEST_F(OpponentManagerTest, AStageBeyondTheReachableRosterDoesNotOpen) {
  struct Case {
    bool newLayout;
    int stage;
    bool opens;
  };
  // Reachable stages: 40 / 10 = 4 in the classic layout, 60 / 10 = 6 in the new one.
  for (const Case c :
       {Case{false, 3, true}, Case{false, 4, false}, Case{false, 5, false}, Case{false, -1, false},
        Case{true, 5, true}, Case{true, 6, false}, Case{true, 7, false}}) {
    SCOPED_TRACE(::testing::Message() << (c.newLayout ? "new" : "classic") << " stage " << c.stage);
    StartIn(c.newLayout);
    OpenPanel();
    // Starting from the profile page makes a refusal visible: the opponent page comes back only
    // when the stage really changes.
    opponent().SwitchToProfile();
    opponent().ChangeStage(c.stage);
    // A refused stage leaves the panel on stage 0, sends no event and keeps the rows as they were.
    // In the new layout stage 5 opens and its first row is entry 50.
    EXPECT_EQ(opponent().currentStage, c.opens ? c.stage : 0);
    EXPECT_EQ(designEvents.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(node("opponentPanel/opponentTab").activeSelf(), c.opens);
    EXPECT_EQ(row(0).OpponentNameText()->text,
              roster().opponentName[static_cast<size_t>(c.opens ? 10 * c.stage : 0)]);
  }
}

TEST_F(OpponentManagerTest, PickingAnOpenRowFightsItAndLockedOrCurrentRowsChangeNothing) {
  // Level 5 opens entries 0 to 4, so row 7 is locked and row 3 can be picked.
  StartIn(false, 0, /*challengeLv=*/5);
  OpenPanel();
  Tap("opponentFrames7/btnImage");  // locked
  EXPECT_EQ(DataCtrl::CurrentOpponent, 0);

  // The odd value serves as a marker: a respawn would refill the hit points and wipe out the 4.
  opponent().opponentHp = 4;
  Tap("opponentFrames0/btnImage");  // the one fought already: not even a respawn
  EXPECT_EQ(DataCtrl::CurrentOpponent, 0);
  EXPECT_EQ(opponent().opponentHp, 4);

  Tap("opponentFrames3/btnImage");
  EXPECT_EQ(DataCtrl::CurrentOpponent, 3);
  EXPECT_EQ(opponent().opponentPower, roster().opponentPower[3]);
  EXPECT_EQ(opponent().opponentHp, roster().opponentMaxHp[3]);
  EXPECT_EQ(opponent().opponentMaxHp, roster().opponentMaxHp[3]);
  EXPECT_EQ(opponent().OpponentBody.frame, 3);
  EXPECT_EQ(opponent().OpponentRHandColor.color, roster().OpponentSkinColor[3]);
  // Picking an opponent must also recompute the player's victory gold, since it is built from the
  // fought opponent's reward.
  EXPECT_EQ(PlayerData::Instance->goldRewardSum,
            roster().opponentGoldReward[3] * PlayerData::Instance->goldBuffSum);
  EXPECT_EQ(row(3).SelectedText()->text, L("selected"));
  EXPECT_EQ(row(0).SelectedText()->text, L("select"));
  EXPECT_EQ(row(0).BtnImage()->color, opponent().NoneSelectColor);
}

TEST_F(OpponentManagerTest, ChallengeRanksScalePowerAndHitPoints) {
  StartIn(false, /*currentOpponent=*/6, 7);
  // The unscaled roster values are the base for every rank. Going from rank 2 to rank 1 must give
  // 30 times the base, not 30 times the already raised power.
  const double power = roster().opponentPower[6], maxHp = roster().opponentMaxHp[6];
  for (const auto& [difficulty, factor] : {std::pair{2, 100.0}, std::pair{1, 30.0}, std::pair{0, 1.0}}) {
    SCOPED_TRACE(difficulty);
    // Lowering the hit points first shows that a rank change refills them to the new maximum.
    opponent().opponentHp = 1;
    opponent().OpponentRankChange(difficulty);
    EXPECT_EQ(opponent().opponentPower, factor * power);
    EXPECT_EQ(opponent().opponentMaxHp, factor * maxHp);
    EXPECT_EQ(opponent().opponentHp, factor * maxHp);
  }
  // Rank 0 was applied last, so an unknown rank is expected to leave the plain roster power in
  // place and write a log line.
  opponent().OpponentRankChange(7);
  EXPECT_EQ(opponent().opponentPower, power);
  EXPECT_TRUE(game->log.Contains("Unknown challenge rank 7"));
}

TEST_F(OpponentManagerTest, ClassicDressingTintsOnlyTheHandsAndArmsTheFighterInAChallenge) {
  StartIn(false, /*currentOpponent=*/5, 6);
  // The roster dressed the saved opponent at start.
  OpponentManager& o = opponent();
  // Each of these parts uses the roster entry itself as its frame number and keeps white, which
  // leaves the artwork untinted.
  for (const OpponentManager::SpriteMesh* part :
       {&o.OpponentHead, &o.OpponentHair, &o.OpponentHelmet, &o.OpponentBody, &o.OpponentRarm,
        &o.OpponentLarm, &o.OpponentRleg, &o.OpponentLleg, &o.OpponentRfoot, &o.OpponentLfoot}) {
    EXPECT_EQ(part->frame, 5);
    EXPECT_EQ(part->color, Color::White());
  }
  EXPECT_EQ(o.OpponentWeapon.frame, 0);  // bare-handed in training
  EXPECT_EQ(o.OpponentShield.frame, 0);
  // Written as literal bytes instead of read from the roster, so a changed skin table entry is
  // noticed here.
  EXPECT_EQ(o.OpponentLHandColor.color, Color::Bytes(89, 41, 22));
  EXPECT_EQ(o.OpponentRHandColor.color, Color::Bytes(89, 41, 22));
  EXPECT_EQ(o.OpponentSprite.size(), 60u);
  EXPECT_EQ(IdleSpeed(), 1.0f);

  GameManager::instance->gameMode = 1;
  o.ActivateNextOpponent(8);
  // Weapon and shield frames are the entry plus one, since frame 0 is the bare hand: entry 8
  // carries frame 9.
  EXPECT_EQ(o.OpponentWeapon.frame, 9);
  EXPECT_EQ(o.OpponentShield.frame, 9);
  EXPECT_EQ(o.OpponentBody.frame, 8);
  EXPECT_EQ(o.OpponentRHandColor.color, roster().OpponentSkinColor[8]);
  EXPECT_FALSE(o.AuraFX->activeSelf());
  // Unlike the dressing by entry, this takes the frame number directly, so 3 stays 3.
  o.SwitchOpponentWeapon(3);
  EXPECT_EQ(o.OpponentWeapon.frame, 3);
  EXPECT_EQ(o.OpponentShield.frame, 3);
}

TEST_F(OpponentManagerTest, TheNewLayoutsTiersTintTheWholeFighterAndGlow) {
  StartIn(true, /*currentOpponent=*/45, 46);
  OpponentManager& o = opponent();
  ASSERT_EQ(o.OpponentSprite.size(), 160u);
  // The portraits repeat every 40 entries: 45 - 40 = 5, and 159 - 3 x 40 = 39.
  EXPECT_EQ(o.OpponentSprite[45], "opponent/portrait/5");
  EXPECT_EQ(o.OpponentSprite[159], "opponent/portrait/39");

  struct Case {
    int entry;
    Color aura;  // unused below 40
  };
  // The glowing tiers come before the plain entries on purpose: 12 and 0 must also undo the tint,
  // the faster idle and the aura left by 57.
  for (const Case c : {Case{45, o.EvilAuraColor}, Case{57, o.DemonicAuraColor}, Case{12, {}}, Case{0, {}}}) {
    SCOPED_TRACE(c.entry);
    o.UpdateOpponentSprite(c.entry, false);
    const bool tier = c.entry >= 40;
    const Color body = tier ? roster().OpponentSkinColor[static_cast<size_t>(c.entry)] : Color::White();
    if (tier) {
      // A white tier colour would make the tint checks below pass even if nothing had been tinted.
      ASSERT_NE(body, Color::White());
    }
    // Hands, weapon and shield share the body's colour here, so below entry 40 the hands stay
    // white too, unlike in the classic layout. The face is checked apart because it is not tinted
    // at all.
    for (const OpponentManager::SpriteMesh* mesh :
         {&o.OpponentBody, &o.OpponentHead, &o.OpponentHair, &o.OpponentHelmet, &o.OpponentRarm,
          &o.OpponentLarm, &o.OpponentRleg, &o.OpponentLleg, &o.OpponentRfoot, &o.OpponentLfoot,
          &o.OpponentWeapon, &o.OpponentShield, &o.OpponentRHandColor, &o.OpponentLHandColor}) {
      EXPECT_EQ(mesh->color, body);
    }
    EXPECT_EQ(o.OpponentFace.color, Color::White());
    EXPECT_EQ(o.OpponentBody.frame, c.entry);
    EXPECT_EQ(IdleSpeed(), tier ? 2.2f : 1.0f);
    EXPECT_EQ(o.AuraFX->activeSelf(), tier);
    if (tier) {
      EXPECT_EQ(o.auraStartColor, c.aura);
    }
    // The body's look, which the window draws from, says the same.
    ASSERT_NE(o.look, nullptr);
    EXPECT_TRUE(o.look->opponent);
    // The look is a second copy of the fighter's appearance, so each change to the meshes or the
    // aura has to reach it as well.
    EXPECT_EQ(o.look->entry, c.entry);
    EXPECT_EQ(o.look->weapon, o.OpponentWeapon.frame);
    EXPECT_EQ(o.look->tint, body);
    EXPECT_EQ(o.look->aura, tier);
    EXPECT_EQ(o.look->auraColor, o.auraStartColor);
  }
  EXPECT_EQ(roster().OpponentSkinColor[45], roster().EvilSkinColor);

  // The respawn lights the aura of the saved opponent's tier; the death puts it out.
  DataCtrl::CurrentOpponent = 52;
  // The loop ended on entry 0 with the aura off, so the glow seen next can only come from this
  // respawn.
  o.OpponentReload(false);
  EXPECT_TRUE(o.AuraFX->activeSelf());
  EXPECT_EQ(o.auraStartColor, o.DemonicAuraColor);
  EXPECT_TRUE(o.look->aura);
  o.OnOpponentDie();
  EXPECT_FALSE(o.AuraFX->activeSelf());
  EXPECT_FALSE(o.look->aura);
  // Eight stage tabs stay in the new layout.
  EXPECT_EQ(o.TapBtnOpponent.size(), 8u);
}

TEST_F(OpponentManagerTest, BloodShowsOnlyInAChallengeAndGrowsAsHitPointsFall) {
  StartIn(false);
  OpponentManager& o = opponent();
  ASSERT_EQ(o.OpponentBlood.size(), 6u);
  // With a maximum of 100 the hit points read directly as a percentage.
  o.opponentMaxHp = 100;
  o.opponentHp = 5;
  o.OpponentBloodEffect();
  EXPECT_EQ(ShownBlood(), 0);  // training

  GameManager::instance->gameMode = 1;
  o.opponentHp = 96;  // above 95 %: none
  o.OpponentBloodEffect();
  EXPECT_EQ(ShownBlood(), 0);
  // At 65 %: up to 10 - 6 = 4 spots, one per hit.
  o.opponentHp = 65;
  // Six hits against a limit of four give 1, 2, 3, 4, 4, 4 spots: the count grows by one per hit
  // and then holds.
  for (int hit = 1; hit <= 6; ++hit) {
    o.OpponentBloodEffect();
    EXPECT_EQ(ShownBlood(), std::min(hit, 4)) << hit;
  }
  // At 5 %: 3 extra + 10 allowed, more than there are spots; every spot fills and the search ends.
  o.opponentHp = 5;
  // Four spots are taken already, so four calls share two free ones and at least two calls can add
  // nothing; they must return instead of looking on for a free spot.
  for (int hit = 0; hit < 4; ++hit) o.OpponentBloodEffect();
  EXPECT_EQ(ShownBlood(), 6);
  // A filled slot holds an index into BloodSprite, so it has to stay within that list.
  for (int sprite : o.OpponentBlood) {
    EXPECT_GE(sprite, 0);
    EXPECT_LT(sprite, static_cast<int>(o.BloodSprite.size()));
  }
  // The challenge mode is still on, so the empty count comes from the respawn clearing the spots,
  // not from the training rule.
  o.OpponentReload(false);
  EXPECT_EQ(ShownBlood(), 0);
}

TEST_F(OpponentManagerTest, TheMenuButtonHidesOnlyWhileTheTutorialRuns) {
  StartIn(false);
  engine::Node& menu = game->engine().CreateNode("opponentMenuBtn");
  opponent().menuButton = &menu;
  // A player the tutorial skipped (EXP 10 or more) is not marked done, yet keeps the button.
  GameConfig::Instance->inputTutorial = true;
  DataCtrl::TutorialDone = false;
  opponent().MenuButtonOnOff();
  EXPECT_TRUE(menu.activeSelf());
  TutorialManager::instance->StartTutorial();
  // No refresh is called by hand here: starting and ending the tutorial must update the button by
  // themselves.
  EXPECT_FALSE(menu.activeSelf());
  TutorialManager::instance->EndTutorial();
  EXPECT_TRUE(menu.activeSelf());
}

TEST_F(OpponentManagerTest, PanelsKeepTheOpponentIdle) {
  StartIn(false);
  opponent().SetIdleOnly(true);
  EXPECT_TRUE(DataCtrl::OpponentOnlyIdle);
  // The fallback of 0 differs from the expected 1, so this passes only if the setting was really
  // written to the save.
  EXPECT_EQ(game->prefs().GetInt("opponentOnlyIdle", 0), 1);
  opponent().SetIdleOnly(false);
  EXPECT_FALSE(DataCtrl::OpponentOnlyIdle);
}

}  // namespace
}  // namespace game
