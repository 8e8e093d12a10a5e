// The rating prompt: it opens the game's page on the store the settings name, and with no store set it
// tells the player so instead of leaving a button that does nothing.

#include "game/rewards/rate_us_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/option_manager.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

// Each Start builds a new scenario around one store address and runs the scene for two frames, so
// a test can go through several settings in a loop.
struct RateUsTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> scenario;
  void Start(std::string storeUrl) {
    // The old scenario goes before the new one is built, so that two never exist at once and share
    // the static instances.
    scenario.reset();
    GameOptions options;
    options.settings.storeUrl = std::move(storeUrl);
    scenario = std::make_unique<testing::Scenario>(std::move(options));
    game().StartInGame();
    game().Frames(2);
  }
  testing::Scenario& game() { return *scenario; }
  RateUsManager& prompt() { return *RateUsManager::Instance; }
  // Looks at the parents as well, so a button inside a closed panel counts as inactive even when
  // its own switch is on.
  bool Active(const char* name) { return game().engine().Find(name)->activeInHierarchy(); }
  void Tap(const char* name) {
    engine::Button* button = game().engine().Find(name)->GetComponent<engine::Button>();
    // The tap waits in the input queue, and the frame run after it lets the checks that follow see
    // its effect.
    game().engine().QueueInput([button] { button->Tap(); });
    game().Frames(1);
  }
};

TEST_F(RateUsTest, TheRateButtonOpensTheGamesPageOnTheStoreTheSettingsName) {
  struct Case {
    const char* setting;
    const char* opened;
  };
  for (const Case c :
       {Case{"https://store.example", "https://store.example/store/apps/details?id=io.arenhold.game"},
        Case{"https://store.example/", "https://store.example/store/apps/details?id=io.arenhold.game"},
        Case{"store.example", "https://store.example/store/apps/details?id=io.arenhold.game"}}) {
    SCOPED_TRACE(c.setting);
    Start(c.setting);
    prompt().RateUsPanelOnOff();
    ASSERT_TRUE(Active("rateUsPanel"));
    Tap("rateBtn");
    ASSERT_EQ(game().device.openedUrls.size(), 1u);
    EXPECT_EQ(game().device.openedUrls[0], c.opened);
    // A page that opened closes the prompt, unlike the case with no store below.
    EXPECT_FALSE(Active("rateUsPanel"));
  }
}

// Without a store the prompt says so, in the player's language, and keeps its close button; opened
// again it invites as before.
TEST_F(RateUsTest, WithNoStorePageThePromptSaysSoInEveryLanguage) {
  Start("");
  EXPECT_EQ(prompt().STORE_URL(), "");
  std::set<std::string> lines;
  for (int language = 0; language < 10; ++language) {
    SCOPED_TRACE(language);
    OptionManager::Instance->SelectLanguage(language);
    prompt().RateUsPanelOnOff();
    ASSERT_TRUE(Active("rateUsPanel"));
    // From the second pass on, these two checks also prove that reopening the panel clears the
    // notice the previous pass left showing.
    EXPECT_TRUE(Active("rateUsText"));
    EXPECT_FALSE(Active("noStorePageText"));
    Tap("rateBtn");
    EXPECT_TRUE(game().device.openedUrls.empty());
    EXPECT_TRUE(Active("rateUsPanel")) << "the prompt stays to say why nothing opened";
    EXPECT_FALSE(Active("rateBtn"));
    EXPECT_FALSE(Active("rateUsText"));
    ASSERT_TRUE(Active("noStorePageText"));
    const std::string& line = game().engine().Find("noStorePageText")->GetComponent<engine::Text>()->text;
    EXPECT_FALSE(line.empty());
    // Tied to the text key as well, so a line left over from the previous language would fail
    // here.
    EXPECT_EQ(line, LocalizationManager::Instance->GetLocalizedText("store_page_not_set"));
    lines.insert(line);
    EXPECT_TRUE(Active("rateCloseBtn"));
    Tap("rateCloseBtn");
    EXPECT_FALSE(Active("rateUsPanel"));
  }
  // The set drops duplicates, so two languages sharing a line would leave fewer than ten entries.
  EXPECT_EQ(lines.size(), 10u) << "each language says it in its own words";
}

}  // namespace
}  // namespace game
