// The shop's random-box view and the player info panel, read as a player sees them.

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/shop_manager.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/my_info_manager.h"
#include "game/progression/relic_info_frame.h"
#include "game/progression/upgrade_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

// The scenario is not built with the fixture but in Start, so each test can choose its options and
// saved values first. Start has to run before any other helper, since game() dereferences the
// pointer.
struct ShopAndInfoTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> scenario;
  testing::Scenario& game() { return *scenario; }

  // The order matters: language and saved values are set before StartInGame so the game loads with
  // them, and one frame then runs so the panels have drawn their first state.
  template <typename SetUp>
  void Start(SetUp setUp, GameOptions options = {}) {
    scenario = std::make_unique<testing::Scenario>(options);
    game().device.language = engine::SystemLanguage::English;
    setUp(game().prefs());
    game().StartInGame();
    game().Frames(1);
  }
  engine::Node& Node(std::string_view name) {
    engine::Node* node = game().engine().Find(name);
    EXPECT_NE(node, nullptr) << name;
    return *node;
  }
  const std::string& TextOf(std::string_view name) { return Node(name).GetComponent<engine::Text>()->text; }
  // Expected texts come from the same localization the game uses, so a change of wording does not
  // break the tests.
  const std::string& L(const char* key) { return LocalizationManager::Text(key); }
  const std::string& Row(int row) { return UpgradeManager::instance->upgradeName[static_cast<size_t>(row)]; }
  void OpenInfo() {
    // Index 0 is the info panel; the frame after it lets the panel fill its texts.
    PanelOnOffManager::instance->PanelOnOff(0);
    game().Frames(1);
  }
};

TEST_F(ShopAndInfoTest, TheShopOpensOnItsRandomBoxesAndLeavesTheGachaVideoButtonsAlone) {
  // Exactly the price of the eleven-fold costume draw below, which must bring the gems to 0.
  Start([](engine::PrefStore& prefs) { prefs.SetInt("gem", 100); });
  // From any view the shop ends on its random boxes.
  PanelOnOffManager::instance->OpenShopAtStore();
  game().Frames(1);
  // activeSelf looks at the node's own switch alone, while activeInHierarchy further down also
  // needs every parent to be on.
  EXPECT_TRUE(Node("randomBoxTab").activeSelf());
  EXPECT_FALSE(Node("storeTab").activeSelf());
  for (const char* tab : {"specialOffersTabBtn", "storeTabBtn", "randomBoxTabBtn"}) {
    EXPECT_FALSE(Node(tab).activeSelf()) << tab;
  }
  EXPECT_EQ(TextOf("shopPanel/titleText"), L("random_box"));
  // The shop's copy of the video button is hidden, while the paid draws stay.
  EXPECT_FALSE(Node("shopWeaponGachaBtnRv").activeSelf());
  EXPECT_TRUE(Node("shopWeaponGachaBtn1").activeSelf());
  EXPECT_TRUE(Node("shopRelicGachaBtn11").activeSelf());
  // The shop's buttons buy through the gacha.
  auto& buy = *Node("shopCostumeGachaBtn11").GetComponent<engine::Button>();
  EXPECT_TRUE(buy.interactable);
  // The tap is queued as input and takes effect in the next frame, so the results can only be
  // checked after Frames(1).
  game().engine().QueueInput([&buy] { buy.Tap(); });
  game().Frames(1);
  EXPECT_EQ(DataCtrl::Gem, 0);
  EXPECT_EQ(DataCtrl::CostumeGachaSum, 11);
  EXPECT_TRUE(Node("gachaResultPanel").activeInHierarchy());

  // Opens the gacha itself, whose own video buttons must have survived the hiding done for the
  // shop.
  PanelOnOffManager::instance->PanelOnOff(4);
  game().Frames(1);
  for (const char* box : {"weaponGachaBtnRv", "costumeGachaBtnRv", "relicGachaBtnRv"}) {
    EXPECT_TRUE(Node(box).activeInHierarchy()) << box;
  }
}

TEST_F(ShopAndInfoTest, TrainingGroundsAreNamedForEveryOpponentBeforeTheShopOpens) {
  // No saved values, and no panel is opened: the names must be ready straight after the start.
  Start([](engine::PrefStore&) {});
  const ShopManager& shop = *ShopManager::Instance;
  // 59, 65 and 79 all give the sacred ground, so the last name has to hold over a range of
  // opponents.
  const std::pair<int, const char*> cases[] = {{0, "rustic_training_ground"},
                                               {25, "advanced_training_ground"},
                                               {59, "sacred_training_ground"},
                                               {65, "sacred_training_ground"},
                                               {79, "sacred_training_ground"}};
  for (auto [opponent, key] : cases) EXPECT_EQ(shop.TrainingGroundName(opponent), L(key)) << opponent;
}

TEST_F(ShopAndInfoTest, AFreshSaveShowsTheFighterAtTheFirstTier) {
  Start([](engine::PrefStore&) {});
  OpenInfo();
  const MyInfoManager& info = *MyInfoManager::Instance;
  EXPECT_EQ(info.trainingGroundLv->text, "Training ground: " + L("rustic_training_ground"));
  // Position 0 means the line begins with the row name; a match further in would not pass.
  EXPECT_EQ(info.critPowLv->text.find(Row(1) + ": "), 0u);
  EXPECT_NE(info.critPowLv->text.find("(150%)"), std::string::npos);
  // Probabilities are kept in tenths of a percent, so a saved 10 reads 1.0% and the 1000 in the
  // next test reads 100.0%.
  EXPECT_EQ(info.critProbaLv->text, Row(2) + ": 1.0%");
  EXPECT_EQ(TextOf("itemInfoFrames0/itemLv"), "E");
  EXPECT_EQ(TextOf("itemInfoFrames1/itemLv"), "E");
  // Level 0 with a black image is how an unowned relic looks.
  for (const RelicInfoFrame* relic : info.relicInfoFrames) {
    EXPECT_EQ(relic->RelicLv()->text, "Lv.0");
    EXPECT_EQ(relic->RelicImage()->color, engine::Color::Black());
  }
}

TEST_F(ShopAndInfoTest, CriticalLinesFollowTheTierEvenPastTheLastOne) {
  GameOptions newerLayout;
  // Has to be handed to Start, because the Scenario takes its options when it is constructed.
  newerLayout.remoteOverrides = {{"NewProgressionLoop", "1"}};
  Start(
      [](engine::PrefStore& prefs) {
        // Both probabilities at 1000 carry the lines past the plain critical tier, so the
        // super-critical rows 5 and 6 are expected below.
        prefs.SetInt("playerCriticalProbability", 1000);
        prefs.SetInt("playerSuperCriticalProbability", 1000);
        prefs.SetInt("playerUltraCriticalProbability", 10);  // no tier is defined here
        prefs.SetInt("relicLv09", 2);
        prefs.SetInt("currentOpponent", 65);
      },
      newerLayout);
  OpenInfo();
  const MyInfoManager& info = *MyInfoManager::Instance;
  EXPECT_EQ(info.critProbaLv->text, Row(6) + ": 100.0%");
  EXPECT_EQ(info.critPowLv->text.find(Row(5) + ": "), 0u);
  // Relic 9 at level 2 gives 1 + 0.1 × 2 = 1.2, and 1.5 × 1.2 = 1.8, shown as 180%.
  EXPECT_NE(info.critPowLv->text.find("(180%)"), std::string::npos);  // 1.5 x relic 9 at level 2
  EXPECT_EQ(info.trainingGroundLv->text, "Training ground: " + L("sacred_training_ground"));
}

}  // namespace
}  // namespace game
