// The item screens as a player uses them: the rows, the tabs, equip, combine and refine with what they
// show, play and recompute.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/progression/combine_button.h"
#include "game/progression/costume_frame.h"
#include "game/progression/equip_button.h"
#include "game/progression/item_frame.h"
#include "game/progression/item_manager.h"
#include "game/progression/refine_button.h"
#include "game/progression/relic_frame.h"
#include "game/progression/weapon_frame.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

// Fixture for the item screens. The scenario stays null until Start has run, so each test calls
// Start before it uses game(), items() or any of the lookups. Nodes are found by name or path, and
// the button and text helpers build on that lookup.
struct ItemScreenTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> scenario;
  testing::Scenario& game() { return *scenario; }
  ItemManager& items() { return *ItemManager::Instance; }

  template <typename SetUp>
  void Start(SetUp setUp) {
    // The order matters: the language and the saved values are set before the game starts, so
    // start-up already works from them. The panel is opened after a first frame, and another frame
    // runs before the test looks at it.
    scenario = std::make_unique<testing::Scenario>();
    game().device.language = engine::SystemLanguage::English;
    setUp(game().prefs());
    game().StartInGame();
    game().Frames(1);
    PanelOnOffManager::instance->PanelOnOff(2);
    game().Frames(1);
  }
  engine::Node& Node(std::string_view name) {
    engine::Node* node = game().engine().Find(name);
    EXPECT_NE(node, nullptr) << name;
    return *node;
  }
  engine::Button& ButtonOf(std::string_view name) { return *Node(name).GetComponent<engine::Button>(); }
  const std::string& TextOf(std::string_view name) { return Node(name).GetComponent<engine::Text>()->text; }
  void Tap(std::string_view name) {
    engine::Button& button = ButtonOf(name);
    // The tap goes through the input queue and is followed by one frame, so a test can check its
    // effects as soon as Tap returns.
    game().engine().QueueInput([&button] { button.Tap(); });
    game().Frames(1);
  }
  const std::string& L(const char* key) { return LocalizationManager::Text(key); }
  std::string EffectClip() { return AudioManager::instance->EfxSound->clip; }
};

TEST_F(ItemScreenTest, FiveCopiesCombineIntoTheNextRankWhichIsWornAndCounted) {
  // Five copies of rank E are exactly what one combination costs, as the "5/5" label shows, so a
  // single tap uses them all up.
  Start([](engine::PrefStore& prefs) { prefs.SetInt("weaponSumE", 5); });
  EXPECT_TRUE(Node("callIconItem0").activeSelf());  // the menu button says something can be combined
  EXPECT_TRUE(Node("weaponPageBtn0/callIcon").activeSelf());  // and its page button says where
  EXPECT_FALSE(Node("weaponPageBtn1/callIcon").activeSelf());
  EXPECT_EQ(TextOf("weaponFrames0/combineBtn/btnText"), L("combine") + " \n 5/5");
  EXPECT_TRUE(ButtonOf("weaponFrames0/combineBtn").interactable);
  // Read before the tap, because combining also puts the new weapon on and changes the sum; the
  // later check needs the old figure.
  const double power = PlayerData::Instance->playerPowerSum;
  Tap("weaponFrames0/combineBtn");
  // The fallback of -1 tells a stored 0 from a missing key. It matters for rank E, whose missing
  // count would otherwise read as one owned copy.
  EXPECT_EQ(game().prefs().GetInt("weaponSumE", -1), 0);
  EXPECT_EQ(game().prefs().GetInt("weaponSumD", -1), 1);
  EXPECT_EQ(items().CurrentWeapon().ID(), 1);
  EXPECT_GT(PlayerData::Instance->playerPowerSum, power);  // the stats follow the new weapon
  EXPECT_EQ(PlayerData::Instance->weaponFrame, 1);         // and so does the fighter's sprite
  EXPECT_EQ(TextOf("weaponFrames1/equipBtn/btnText"), L("equipped"));
  EXPECT_EQ(TextOf("weaponFrames0/combineBtn/btnText"), L("combine") + " \n 0/5");
  EXPECT_FALSE(ButtonOf("weaponFrames0/combineBtn").interactable);
  EXPECT_FALSE(Node("callIconItem0").activeSelf());
  EXPECT_FALSE(Node("weaponPageBtn0/callIcon").activeSelf());
  EXPECT_EQ(DailyMissionManager::instance->ReportedProgress("D_Gacha_Weapon_Merge"), 1);
}

TEST_F(ItemScreenTest, RanksNotOwnedShowGreyedOutWithTheirButtonsOff) {
  // Four copies are one short of a combination, so rank B can be worn but not combined, while rank
  // C next to it has none. Frames are indexed by rank number: C is 2 and B is 3.
  Start([](engine::PrefStore& prefs) { prefs.SetInt("costumeSumB", 4); });
  items().TabChange(1);
  const CostumeFrame& none = *items().costumeFrames[2];  // rank C: no copy
  EXPECT_EQ(none.icon->color, engine::Color::Black());
  EXPECT_EQ(none.infos->text, "?");
  EXPECT_EQ(none.quantity->text, "x0");
  EXPECT_FALSE(none.equipBtn->Button()->interactable);
  EXPECT_FALSE(none.combineBtn->Button()->interactable);
  const CostumeFrame& four = *items().costumeFrames[3];  // rank B: four copies, wearable, not combinable
  EXPECT_EQ(four.icon->color, engine::Color::White());
  EXPECT_EQ(four.backgroundImage->color, items().GetColorByRank(3));
  EXPECT_TRUE(four.equipBtn->Button()->interactable);
  EXPECT_FALSE(four.combineBtn->Button()->interactable);
  // A position of 0 means the text begins with the health label. The damage block line only has to
  // appear somewhere after it.
  EXPECT_EQ(four.infos->text.find(L("health")), 0u);
  EXPECT_NE(four.infos->text.find(L("damage_block") + " -9%"), std::string::npos);
  // Equipping plays the selection sound and marks the row.
  Tap("costumeFrames3/equipBtn");
  EXPECT_EQ(items().CurrentCostume().ID(), 3);
  EXPECT_EQ(EffectClip(), "SelectEfx");
  EXPECT_EQ(TextOf("costumeFrames3/equipBtn/btnText"), L("equipped"));
  EXPECT_EQ(PlayerData::Instance->costumeFrame, 3);
}

TEST_F(ItemScreenTest, BuffsReadPlainBelowTenThousandAndShortenedAbove) {
  Start([](engine::PrefStore&) {});
  EXPECT_EQ(ItemFrame::BuffText(508.5f), "508.5");
  EXPECT_EQ(ItemFrame::BuffText(4.6f), "4.6");
  // 12.967 rounds to 13.0 and the zero decimal is dropped, which leaves "13K".
  EXPECT_EQ(ItemFrame::BuffText(12966.8f), "13K");  // the big-number display: 12.967K to one decimal
}

// Refining may succeed or fail, so the test accepts both outcomes and checks the rest against the
// one that came: message 25 goes with level 2, message 26 with the old level 1. Either way one
// copy is spent, 3 to 2, and the attempt is counted.
TEST_F(ItemScreenTest, RefiningUsesACopyAndAnswersWithItsMessage) {
  Start([](engine::PrefStore& prefs) {
    prefs.SetInt("relicSum03", 3);
    prefs.SetInt("relicLv03", 1);
    // Player level 10 is well above relic level 1, so the level does not hold the refinement back.
    prefs.SetInt("playerLv", 10);
  });
  items().TabChange(2);
  ASSERT_TRUE(ButtonOf("relicFrames3/refineBtn").interactable);
  Tap("relicFrames3/refineBtn");
  const int message = MessageManager::instance->lastMessage();
  ASSERT_TRUE(message == 25 || message == 26) << message;
  EXPECT_EQ(game().prefs().GetInt("relicSum03", -1), 2);
  EXPECT_EQ(game().prefs().GetInt("relicLv03", -1), message == 25 ? 2 : 1);
  EXPECT_EQ(TextOf("relicFrames3/quantity"), "x2");
  EXPECT_EQ(DataCtrl::RefineSum, 1);
  // One copy always stays.
  DataCtrl::PlayerLvl = 10;
  // The count is written straight to the store, so UpdateUI has to be called before the button can
  // show it. With the player still at level 10, the single copy is what turns the button off.
  game().prefs().SetInt("relicSum03", 1);
  items().UpdateUI();
  EXPECT_FALSE(ButtonOf("relicFrames3/refineBtn").interactable);
}

// The relic starts at level 5 with the player at 3, which gives the "max_level" label and a
// disabled button. Raising the player to 5 makes the levels equal, and the refresh must then
// restore both the label and the button.
TEST_F(ItemScreenTest, TheRefineButtonGivesBackItsLabelWhenThePlayerCatchesUp) {
  Start([](engine::PrefStore& prefs) {
    prefs.SetInt("relicSum00", 4);
    prefs.SetInt("relicLv00", 5);
    prefs.SetInt("playerLv", 3);
  });
  items().TabChange(2);
  EXPECT_EQ(TextOf("relicFrames0/refineBtn/btnText"), L("max_level"));
  EXPECT_FALSE(ButtonOf("relicFrames0/refineBtn").interactable);
  // At the player's level the button is usable and the rule answers "this_is_max_level".
  DataCtrl::PlayerLvl = 5;
  items().UpdateUI();
  EXPECT_EQ(TextOf("relicFrames0/refineBtn/btnText"), L("refine"));
  Tap("relicFrames0/refineBtn");
  EXPECT_EQ(MessageManager::instance->lastMessage(), 28);
  // A refused refinement costs nothing: all four copies are still there.
  EXPECT_EQ(game().prefs().GetInt("relicSum00", -1), 4);
}

TEST_F(ItemScreenTest, TheSuperCriticalRelicShowsOnceCriticalHitsAreCertain) {
  Start([](engine::PrefStore&) {});
  items().TabChange(2);
  EXPECT_FALSE(Node("relicFrames9").activeSelf());
  EXPECT_TRUE(Node("relicLock").activeSelf());
  // Chances are counted in tenths of a percent, so 1000 is 100%. The relic's row is hidden and its
  // lock is shown until then.
  DataCtrl::PlayerCriticalProbability = 1000;
  items().UpdateUI();
  EXPECT_TRUE(Node("relicFrames9").activeSelf());
}

TEST_F(ItemScreenTest, TabsShowOneListAndTheTopRankNeverCombines) {
  // Seven copies are more than the five a combination takes, so the rank alone can be what keeps
  // the button off.
  Start([](engine::PrefStore& prefs) { prefs.SetInt("weaponSumGG", 7); });
  for (int tab = 0; tab < 3; ++tab) {
    items().TabChange(tab);
    // Each pass checks all three panels, so a panel left open by the previous tab would fail here.
    EXPECT_EQ(items().weaponPanel->activeSelf(), tab == 0);
    EXPECT_EQ(items().costumePanel->activeSelf(), tab == 1);
    EXPECT_EQ(items().relicPanel->activeSelf(), tab == 2);
    EXPECT_EQ(items().tabBtnImage[static_cast<size_t>(tab)]->spriteId, items().pressedTab);
    EXPECT_EQ(TextOf("itemTabBtn0/text"), L("weapon"));
  }
  WeaponFrame& top = *items().weaponFrames.back();
  EXPECT_FALSE(top.combineBtn->Button()->interactable);
  // Calls the handler directly, past the disabled button, to show that the handler itself also
  // refuses: the count stays at 7, though the click sound is still played.
  top.OnCombineClick();
  EXPECT_EQ(game().prefs().GetInt("weaponSumGG", -1), 7);
  EXPECT_EQ(EffectClip(), "BtnNo01Efx");
}

}  // namespace
}  // namespace game
