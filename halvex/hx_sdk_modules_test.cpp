#include "halvex/hx_sdk_modules.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "halvex/core/hx_framework_links.h"
#include "halvex/core/hx_module_abstract.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace halvex {
namespace {

// Every test of the SDK runs with its module set linked to the framework, as the game does.
struct SdkModulesEnvironment : ::testing::Environment {
  void SetUp() override { HXSdkModules::Install(); }
};
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new SdkModulesEnvironment);

// A root module of its own: no parent, nothing but the framework.
class LoneModule : public HXModuleAbstract<LoneModule> {
 public:
  static constexpr std::string_view kTypeName = "LoneModule";
  static constexpr std::string_view kEventName = "Lone";
  static constexpr std::string_view kRemoteConfigKey = "HXLone";
  static constexpr std::string_view kSettingsName = "HXAnalyticsSettings";
  HXModule* Parent() override { return nullptr; }

 protected:
  void InitializeModule() override { InitializationComplete(true); }
};

// The framework knows no module built on it: without the links a module still wakes and starts (every
// switch on); with them its switch lands in the remote table, which is brought up for it.
TEST(HXSdkModules, TheFrameworkRunsWithoutTheModulesAndReachesThemThroughTheLinks) {
  for (const bool linked : {false, true}) {
    const HXFrameworkLinks kept = HXFrameworkLinks::Get();
    if (!linked) HXFrameworkLinks::Get() = HXFrameworkLinks{};
    engine::LogCapture log;
    engine::Engine engine;
    engine.RegisterScene(
        0, "Title", [](engine::Scene& scene) { scene.root().AddChild("Lone").AddComponent<LoneModule>(); });
    engine.LoadScene(0);
    engine.Step();
    LoneModule* module = LoneModule::Existing();
    ASSERT_NE(module, nullptr);
    module->Initialize();  // a root starts when its owner says so
    EXPECT_TRUE(module->IsInitialized()) << linked;
    const HXRemoteConfigManager* table = HXRemoteConfigManager::Existing();
    if (linked) {
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(table->NumberOr("HXLone", 0), 1);
    } else {
      EXPECT_EQ(table, nullptr) << "nothing above the framework was brought up";
    }
    HXFrameworkLinks::Get() = kept;
  }
}

}  // namespace
}  // namespace halvex
