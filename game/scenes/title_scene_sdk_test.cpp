// The SDK as the title scene builds it: the whole module tree before the core starts, every module's
// switch registered, each switch honoured.

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "game/testing/scenario.h"
#include "halvex/core/halvex_sdk.h"
#include "halvex/remote_config/hx_remote_config.h"

namespace game {
namespace {

// The first name is the remote configuration key, read and overridden by the tests; the second is
// the one the module prints in its log lines. They differ, so a new entry needs both.
constexpr const char* kModules[][2] = {{"HXCore", "SDK"},
                                       {"HXRemoteConfig", "RemoteConfig"},
                                       {"HXAuthentification", "Authentification"},
                                       {"HXUserConsent", "UserConsent"},
                                       {"HXAnalytics", "Analytics"},
                                       {"HXGameEvents", "GameEvents"}};

TEST(TitleSceneSdk, EveryModuleLivesOnRegistersItsSwitchAndStarts) {
  testing::Scenario game;
  game.StartInTitle();
  game.Frames(3);
  // With no override given, each key must read 1. The log pattern stops at the opening colour tag,
  // so any colour and message after it will match.
  for (const auto& [key, eventName] : kModules) {
    EXPECT_EQ(halvex::HXRemoteConfig::GetIntValue(key), 1) << key;
    EXPECT_TRUE(game.log.Contains(fmt::format("[HX {}] <color=", eventName))) << eventName;
  }
  for (const char* node : {"HXCore", "HXRemoteConfigManager", "HXAuthenticationManager",
                           "HXUserConsentManager", "HXAnalyticsManager", "HXGameEventsAdapter"}) {
    // The search starts at the persistent root, so a node left in the title scene's own tree would
    // not be found.
    const engine::Node* found = game.engine().persistentRoot().Find(node);
    EXPECT_NE(found, nullptr) << node << " survives the change of scene";
  }
  EXPECT_EQ(halvex::HalvexSDK::CurrentSessionNumber(), 1);
  EXPECT_TRUE(halvex::HalvexSDK::IsConnectedToInternet()) << "no probe has said otherwise";
  EXPECT_FALSE(game.log.Contains("doesn't exists in the dictionary"));
}

TEST(TitleSceneSdk, EachSwitchTurnsItsModuleOff) {
  // Each pass builds a fresh game with a single key overridden to 0, so the other modules keep
  // their defaults and no log carries over from the previous pass.
  for (const auto& [key, eventName] : kModules) {
    GameOptions options;
    options.remoteOverrides = {{key, "0"}};
    testing::Scenario game(options);
    game.StartInTitle();
    game.Frames(3);
    EXPECT_TRUE(game.log.Contains(fmt::format("[HX {}] Module disabled ! (Remote =False)", eventName)))
        << key;
    EXPECT_FALSE(game.log.Contains("doesn't exists in the dictionary")) << key;
  }
}

}  // namespace
}  // namespace game
