/*
 * Runs the SDK's module life cycle inside an engine whose clock is scripted. SdkRun builds the
 * title scene with the core, the service modules and two test modules, the child below the test
 * parent and the parent below the core. The tests that use it set the child's workSeconds, start
 * the scene, step time forward and then check recorded reports, the captured log or the platform's
 * journal. Device and preferences outlive Stop, so a second Start acts as the next launch on the
 * same device.
 */
#include "halvex/core/hx_module.h"

#include <gtest/gtest.h>

#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/store/memory_pref_store.h"
#include "halvex/analytics/hx_analytics_manager.h"
#include "halvex/analytics/hx_game_events_adapter.h"
#include "halvex/consent/hx_custom_gdpr.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/core/hx_core.h"
#include "halvex/core/hx_module_abstract.h"
#include "halvex/core/hx_module_initializer.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "platform/platform.h"

namespace halvex {
namespace {

// A parent under the core and a child that finishes its own work after `workSeconds` (never when < 0).
class TestParentModule : public HXModuleAbstract<TestParentModule> {
 public:
  static constexpr std::string_view kTypeName = "TestParentModule";
  static constexpr std::string_view kEventName = "TestParent";
  static constexpr std::string_view kRemoteConfigKey = "HXTestParent";
  // Both test modules name the analytics asset, so Settings() hands them the same cached object
  // and they need no file of their own.
  static constexpr std::string_view kSettingsName = "HXAnalyticsSettings";
  HXModule* Parent() override { return HXCore::Instance(); }
  std::vector<bool> reports;

 protected:
  // Events are not replayed, so the recorder has to be subscribed before the module can report.
  // The list keeps the number and order of the reports, which the tests compare as a whole.
  void OnAwake() override {
    Listen(callbacks_.OnInitialized.Subscribe([this](bool ok) { reports.push_back(ok); }));
  }
  // The parent's own work ends at once, so the moment of its report depends on the child alone.
  void InitializeModule() override { InitializationComplete(true); }
};

class TestChildModule : public HXModuleAbstract<TestChildModule> {
 public:
  static constexpr std::string_view kTypeName = "TestChildModule";
  static constexpr std::string_view kEventName = "TestChild";
  static constexpr std::string_view kRemoteConfigKey = "HXTestChild";
  static constexpr std::string_view kSettingsName = "HXAnalyticsSettings";
  // Static because it has to be set before the scene creates the module. The value carries over
  // from one test to the next, so a test that starts the child sets it first.
  static inline double workSeconds = 0;
  HXModule* Parent() override { return TestParentModule::Instance(); }
  std::vector<bool> reports;

 protected:
  void OnAwake() override {
    Listen(callbacks_.OnInitialized.Subscribe([this](bool ok) { reports.push_back(ok); }));
  }
  // Zero completes within this call and a positive value completes later through Invoke. A
  // negative one takes neither branch, which leaves the outcome to the time limit or the remote
  // switch.
  void InitializeModule() override {
    if (workSeconds == 0) {
      InitializationComplete(true);
    } else if (workSeconds > 0) {
      Invoke("work", workSeconds, [this] { InitializationComplete(true); });
    }
  }
};

// Member order matters: the engine is given pointers to prefs and device, and as the last member
// it is destroyed first, before the objects it points to.
struct SdkRun {
  engine::ScriptedDevice device;
  engine::MemoryPrefStore prefs;
  engine::LogCapture log;
  std::unique_ptr<platform::Platform> services;
  std::unique_ptr<engine::Engine> engine;

  // The tree made as the title scene makes it: every module before any starts.
  void Start(std::vector<std::pair<std::string, int>> switches = {}) {
    services = std::make_unique<platform::Platform>(engine::Settings{}, std::filesystem::path(), &device);
    // The player accepted at an earlier start, so the services hear the SDK's reports.
    prefs.SetInt(HXGDPRManager::kAnsweredKey, 1);
    prefs.SetInt(HXGDPRManager::kConsentKey, 1);
    engine = std::make_unique<engine::Engine>();
    engine->SetPrefStore(&prefs);
    engine->SetDevice(&device);
    engine->RegisterScene(0, "Title", [&](engine::Scene& scene) {
      scene.root().AddChild("HXRemoteConfigManager").AddComponent<HXRemoteConfigManager>();
      scene.root().AddChild("HXCore").AddComponent<HXCore>();
      scene.root().AddChild("HXUserConsentManager").AddComponent<HXUserConsentManager>();
      scene.root().AddChild("HXGDPRManager").AddComponent<HXGDPRManager>();
      scene.root().AddChild("HXCustomGDPR").AddComponent<HXCustomGDPR>();
      scene.root().AddChild("HXAnalyticsManager").AddComponent<HXAnalyticsManager>();
      scene.root().AddChild("HXGameEventsAdapter").AddComponent<HXGameEventsAdapter>();
      scene.root().AddChild("TestParent").AddComponent<TestParentModule>();
      scene.root().AddChild("TestChild").AddComponent<TestChildModule>();
    });
    // Subscribed before LoadScene, so the callback is in place when the scene is loaded. The
    // overrides need the remote config manager, which exists only once the scene has been built.
    auto sub = engine->OnSceneLoaded().Subscribe([&](engine::Scene&) {
      for (const auto& [key, value] : switches)
        HXRemoteConfigManager::Existing()->OverrideDefaultValue(key, value);
    });
    engine->LoadScene(0);
  }
  // Moves device time and engine time together, one fixed step at a time. The 1e-9 margin absorbs
  // rounding: with a step of 0.02, fifty steps may add up to just under 1 second, and without the
  // margin a 51st would run.
  void Seconds(double seconds) {
    const double end = engine->clock().time + seconds - 1e-9;
    while (engine->clock().time < end) {
      device.Advance(engine::TimeSpan::FromSeconds(engine->fixedStep()));
      engine->Step();
    }
  }
  // Modules and journal have to be read before this call, as afterwards the engine is gone and
  // Events would find services null. The engine goes before the services that its modules report
  // to.
  void Stop() {
    engine->Quit();
    engine.reset();
    services.reset();
  }
  size_t Events(std::string_view name) const {
    size_t n = 0;
    // Adds one for each line that holds the text, however often it occurs there. Quotes inside the
    // searched name keep it from matching part of a longer one.
    for (const auto& line : services->journal().Lines()) n += line.find(name) != std::string::npos;
    return n;
  }
};

TEST(HXModuleTest, SessionsCountAndTheFirstStartIsRecordedOnce) {
  SdkRun run;
  TestChildModule::workSeconds = 0;
  run.Start();
  run.Seconds(1);
  EXPECT_EQ(run.prefs.GetInt("CurrentSessionNumber"), 1);
  const std::string first = run.prefs.GetString("dateFirstCo");
  EXPECT_EQ(first, "03/07/2024 12:00:00");
  EXPECT_EQ(run.Events("\"HardwareInfo\""), 1u);
  EXPECT_EQ(run.Events("\"SDKLoadComplete\""), 1u);
  EXPECT_EQ(run.Events("1.0.0:True"), 1u);
  EXPECT_TRUE(HXCore::Existing()->IsFirstConnection());
  run.Stop();

  run.device.Advance(engine::TimeSpan::FromDays(3.5));
  run.Start();
  run.Seconds(1);
  EXPECT_EQ(run.prefs.GetInt("CurrentSessionNumber"), 2);
  EXPECT_EQ(run.prefs.GetString("dateFirstCo"), first);
  EXPECT_EQ(run.Events("\"HardwareInfo\""), 0u);
  // The first start lies 3.5 days and a few seconds back, and only whole days count, which gives
  // 3.
  EXPECT_EQ(HXCore::Existing()->DaysSinceFirstConnection(), 3);
  EXPECT_FALSE(HXCore::Existing()->IsFirstConnection());
  run.Stop();

  // A clock set back before the first start: no negative day counts.
  run.device.Advance(engine::TimeSpan::FromDays(-30));
  run.Start();
  run.Seconds(0.1);
  // The clock now stands about 26.5 days before the first start (3.5 - 30), so a plain difference
  // would be negative for both counts.
  EXPECT_EQ(HXCore::Existing()->DaysSinceFirstConnection(), 0);
  EXPECT_EQ(HXCore::Existing()->DaysSinceLastConnection(), 0);
  run.Stop();
}

TEST(HXModuleTest, ASwitchedOffModuleCountsAsStartedForItsParent) {
  SdkRun run;
  TestChildModule::workSeconds = -1;  // would never finish
  run.Start({{"HXTestChild", 0}});
  // Half a second is far below the 5 second limit, and the child's own work never ends, so a true
  // report can only come from the switch.
  run.Seconds(0.5);
  EXPECT_TRUE(run.log.Contains("[HX TestChild] Module disabled ! (Remote =False)"));
  ASSERT_EQ(TestParentModule::Existing()->reports, std::vector<bool>{true});
  // Those waiting on the switched-off module hear that it is done before its subscribers are dropped.
  EXPECT_EQ(TestChildModule::Existing()->reports, std::vector<bool>{true});
  EXPECT_TRUE(run.log.Contains("[HX SDK] <color=#FF0000>TestParent is init : True</color>"));
  run.Stop();
}

// The sub-modules of a switched-off module never start, as they wait for its Initialization: the
// module must not wait for them either, or its parent (here the core) never completes.
TEST(HXModuleTest, ASwitchedOffModuleWithSubModulesCompletesWithoutThem) {
  SdkRun run;
  // With no work to wait for, a started child would report at once. Its empty report list below
  // therefore shows that it was never started, not that it was slow.
  TestChildModule::workSeconds = 0;
  run.Start({{"HXTestParent", 0}});
  run.Seconds(0.5);
  EXPECT_TRUE(run.log.Contains("[HX TestParent] Module disabled ! (Remote =False)"));
  EXPECT_EQ(TestParentModule::Existing()->reports, std::vector<bool>{true});
  EXPECT_TRUE(TestChildModule::Existing()->reports.empty());
  EXPECT_EQ(TestChildModule::Existing()->GetInitializationStatus(), InitializationStatus::NOT_INITIALIZED);
  // The core completes (its report goes out), and names the switched-off module as initialized.
  EXPECT_EQ(HXCore::Existing()->GetInitializationStatus(), InitializationStatus::COMPLETED);
  EXPECT_EQ(run.Events("\"SDKLoadComplete\""), 1u);
  EXPECT_FALSE(run.log.Contains("TestParent is init : False"));
  run.Stop();
}

TEST(HXModuleTest, ASlowChildFailsItsParentAtTheTimeLimitAndLaterSucceedsAlone) {
  SdkRun run;
  TestChildModule::workSeconds = 7;
  run.Start();
  run.Seconds(5.0);
  EXPECT_TRUE(TestParentModule::Existing()->reports.empty()) << "5 s are 25 whole ticks, not over the limit";
  // The limit is checked every 0.2 s: tick 25 falls at 5.0 and is not over 5, tick 26 at 5.2 is.
  // Running to 5.3 passes it while the child's work, due at 7 seconds, is still pending.
  run.Seconds(0.3);
  EXPECT_EQ(TestChildModule::Existing()->reports, std::vector<bool>{false});
  EXPECT_EQ(TestParentModule::Existing()->reports, std::vector<bool>{false});
  EXPECT_TRUE(run.log.Contains("[HX TestParent] <color=#FF0000>TestChild is init : False</color>"));
  // Time reaches 7.3, past the child's 7 seconds of work. The child adds a true report after its
  // false one, but the parent has already reported its failure and does not report again.
  run.Seconds(2);
  EXPECT_EQ(TestChildModule::Existing()->reports, (std::vector<bool>{false, true}));
  EXPECT_EQ(TestParentModule::Existing()->reports, std::vector<bool>{false});
  run.Stop();
}

TEST(HXModuleTest, AModuleUnderManualStartWaitsForTheInitializer) {
  engine::Engine engine;
  engine::LogCapture log;
  engine::Node& node = engine.CreateNode("TestChild");
  // An inactive node keeps the component from waking as soon as it is added, which leaves time to
  // lock it.
  node.SetActive(false);
  TestChildModule::workSeconds = 0;
  // Locked before it wakes: it neither registers nor starts on its own.
  auto& child = node.AddComponent<TestChildModule>();
  HXModuleInitializer initializer;
  initializer.AddModule(child);
  // While the module is locked, this call must leave its status untouched.
  child.Initialize();
  EXPECT_EQ(child.GetInitializationStatus(), InitializationStatus::NOT_INITIALIZED);
  // Runs creation, start and initialization in one go. With workSeconds at 0 the child completes
  // inside this call, so the checks need no engine step first.
  initializer.ForceInit();
  EXPECT_TRUE(child.IsInitialized());
  EXPECT_EQ(child.reports, std::vector<bool>{true});
  node.SetActive(true);  // the engine's own wake-up finds the steps done
  engine.Step();
  EXPECT_EQ(child.reports, std::vector<bool>{true});
  child.Initialize();
  EXPECT_TRUE(log.Contains("[HX TestChild] Module already initialized !"));
}

// The life-cycle markers stay out of the log; critical lines are written whatever they hold.
TEST(HXModuleTest, LinesWithTheInitialisationMarkersAreLeftOut) {
  engine::LogCapture log;
  // Null settings count as the module's own switch being on, and normal lines then take white,
  // hence the #FFFFFF expected below.
  const HXModuleLog moduleLog("Markers", nullptr);
  moduleLog.Log("InitialisationStart SV RemoteConfig");
  moduleLog.LogWarning("step InitialisationComplete");
  moduleLog.LogError("InitialisationComplete failed");
  moduleLog.Log("Initialization started...");
  moduleLog.LogCritical("InitialisationStart crashed");
  EXPECT_FALSE(log.Contains("InitialisationStart SV"));
  EXPECT_FALSE(log.Contains("step InitialisationComplete"));
  EXPECT_FALSE(log.Contains("InitialisationComplete failed"));
  EXPECT_TRUE(log.Contains("[HX Markers] <color=#FFFFFF>Initialization started...</color>"));
  EXPECT_TRUE(log.Contains("InitialisationStart crashed"));
}

}  // namespace
}  // namespace halvex
