/*
 * Checks when the remote values replace the scene values, and what happens when they come late or
 * not before the watchdog. Start builds the title scene and then subscribes, so a test must call
 * it first and advance frames or seconds itself to let the update and the watchdog run.
 */
#include "game/core/game_config.h"

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "game/testing/scenario.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace game {
namespace {

struct GameConfigTest : ::testing::Test {
  std::unique_ptr<testing::Scenario> game;
  std::vector<std::string> designEvents;
  // Declared after the scene, so these handles are destroyed before it.
  std::vector<engine::Subscription> subs;
  int loadedCount = 0;

  void Start(GameOptions options = {}, bool remoteAnswers = true) {
    game = std::make_unique<testing::Scenario>(options);
    game->StartInTitle();
    if (!remoteAnswers) {
      // A source that answers late and is waited for without a time limit.
      halvex::HXRemoteConfigManager::Existing()->reportWithoutSource = false;
      // Without this the module's own time limit could complete it before the test does.
      halvex::HXRemoteConfigManager::Existing()->StopTimeLimit();
    }
    subs.push_back(halvex::HXAnalytics::Callbacks()->OnSendDesignEventSimple.Subscribe(
        [this](const std::string& id, float) { designEvents.push_back(id); }));
    // Subscribed before any frame has run, early enough to count the update that comes one frame
    // later.
    subs.push_back(GameConfig::Instance->OnConfigLoaded.Subscribe([this] { ++loadedCount; }));
  }
  GameConfig& config() { return *GameConfig::Instance; }
};

GameOptions Overriding(std::vector<std::pair<std::string, std::string>> overrides) {
  GameOptions options;
  options.remoteOverrides = std::move(overrides);
  return options;
}

// With "." as a group sign, a text such as 0.25 would be read as 25, so the number format must not
// follow the player's culture.
TEST_F(GameConfigTest, TimingsReadTheSameOnAPlayersCommaCulture) {
  GameOptions options;
  options.culture = engine::Culture::FromName("de-DE");  // "." groups digits there
  Start(options);
  game->Frames(2);
  ASSERT_TRUE(config().isInit);
  EXPECT_FLOAT_EQ(config().parryWindowDuration, 0.25f);
  EXPECT_FLOAT_EQ(config().windUpDuration, 0.5f);
}

TEST_F(GameConfigTest, SceneValuesHoldUntilTheRemoteTableReportsOneFrameAfterStart) {
  Start(Overriding({{"WindUpDuration", "0.8"}, {"DailyRewardAmount", "1_2_3"}}));
  EXPECT_FLOAT_EQ(config().windUpDuration, 0.5f);  // the scene's value
  EXPECT_TRUE(config().useBalancing);
  EXPECT_FALSE(config().isInit);
  game->Frames(1);
  EXPECT_TRUE(config().isInit);
  EXPECT_FLOAT_EQ(config().windUpDuration, 0.8f);
  EXPECT_EQ(config().dailyRewardAmount, "1_2_3");
  EXPECT_FLOAT_EQ(config().parryWindowDuration, 0.25f);
  EXPECT_EQ(config().premiumDailyGems, 400);
  EXPECT_EQ(config().signalUpgradeLevel, 5);
  EXPECT_EQ(loadedCount, 1);
  EXPECT_EQ(game->log.Count("[REMOTE CONFIG] Config loaded"), 1u);

  // Eleven seconds passes the ten of kWatchdogSeconds, so an unwanted event would have been
  // recorded by now.
  game->Seconds(11);  // the watchdog finds the update done
  EXPECT_TRUE(designEvents.empty());
}

// SetupConfigs replaces anything not above zero with 400.
TEST_F(GameConfigTest, PremiumGemsOfZeroMeanTheStandardAmount) {
  Start(Overriding({{"PremiumDailyGems", "0"}}));
  game->Frames(1);
  EXPECT_EQ(config().premiumDailyGems, 400);
}

TEST_F(GameConfigTest, LateRemoteValuesStillApplyAfterTheWatchdog) {
  Start({}, /*remoteAnswers=*/false);
  // 9.9 seconds stays just under the ten-second limit; the next 0.2 crosses it.
  game->Seconds(9.9);
  EXPECT_TRUE(designEvents.empty());
  game->Seconds(0.2);
  EXPECT_EQ(designEvents, std::vector<std::string>{"RemoteConfigNotLoaded"});
  EXPECT_FALSE(config().isInit);

  game->Seconds(2);
  // The scene's value is true, so reading false afterwards proves that the late update was
  // applied.
  halvex::HXRemoteConfigManager::Existing()->OverrideDefaultValue("UseBalancing", false);
  halvex::HXRemoteConfigManager::Existing()->ReportInitialized(true);
  EXPECT_TRUE(config().isInit);
  EXPECT_FALSE(config().useBalancing);
  EXPECT_EQ(loadedCount, 1);
  // The watchdog does not repeat, so the late update adds no second event.
  EXPECT_EQ(designEvents.size(), 1u);
}

TEST_F(GameConfigTest, OnlyTheFirstInstanceLivesAndIsKeptAcrossScenes) {
  Start();
  GameConfig* first = GameConfig::Instance;
  game->app().LoadGameScene();
  game->app().engine().LoadScene(0);  // the title again brings a second copy
  game->Frames(3);
  EXPECT_EQ(GameConfig::Instance, first);
  int configs = 0;
  // The cast gives null for other behaviours, and the comparison then adds 0.
  for (engine::Behaviour* b : game->engine().Behaviours()) configs += dynamic_cast<GameConfig*>(b) != nullptr;
  EXPECT_EQ(configs, 1);
  // The discarded copy must not cause another load.
  EXPECT_EQ(loadedCount, 1);
}

}  // namespace
}  // namespace game
