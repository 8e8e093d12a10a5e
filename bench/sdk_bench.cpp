// The SDK's own share of a frame, with its whole module tree started (consent answered): with no host
// configured, and online against the in-process publisher (its connectivity probe every 30 s and the
// play-time store every 10 s are the only work that allocates); and with a resource event each frame
// through both analytics services.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_counter.h"
#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/store/memory_pref_store.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/analytics/hx_analytics_manager.h"
#include "halvex/analytics/hx_app_events_adapter.h"
#include "halvex/analytics/hx_game_events_adapter.h"
#include "halvex/authentication/hx_authentication_manager.h"
#include "halvex/consent/hx_att_manager.h"
#include "halvex/consent/hx_att_pre_popup_manager.h"
#include "halvex/consent/hx_cmp_adapter.h"
#include "halvex/consent/hx_custom_gdpr.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/consent/hx_platform_att.h"
#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/core/hx_core.h"
#include "halvex/hx_sdk_modules.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "platform/platform.h"

namespace {

void BM_SdkFrame(benchmark::State& state) {
  const bool online = state.range(0) != 0;
  engine::Log::SetConsole(false);
  engine::ScriptedDevice device;
  engine::MemoryPrefStore prefs;
  engine::Settings settings;
  if (online) settings.apiHost = "http://publisher.local";
  platform::Platform services(settings, {}, &device);
  devserver::PublisherApi publisher({}, [&device] { return device.UtcNow(); });
  devserver::InProcessHttp http(publisher);
  engine::Engine engine;
  // An earlier start's full acceptance: the services hear every event.
  prefs.SetInt(halvex::HXGDPRManager::kAnsweredKey, 1);
  prefs.SetInt(halvex::HXGDPRManager::kConsentKey, 1);
  engine.SetPrefStore(&prefs);
  engine.SetDevice(&device);
  if (online) engine.SetHttp(&http);
  engine.RegisterScene(0, "Title", [](engine::Scene& scene) {
    halvex::HXSdkModules::Install();
    engine::Node& root = scene.root();
    root.AddChild("HXRemoteConfigManager").AddComponent<halvex::HXRemoteConfigManager>();
    root.AddChild("HXCore").AddComponent<halvex::HXCore>();
    root.AddChild("HXAuthenticationManager").AddComponent<halvex::HXAuthenticationManager>();
    root.AddChild("HXUserConsentManager").AddComponent<halvex::HXUserConsentManager>();
    root.AddChild("HXGDPRManager").AddComponent<halvex::HXGDPRManager>();
    root.AddChild("HXATTPrePopupManager").AddComponent<halvex::HXATTPrePopupManager>();
    root.AddChild("HXATTManager").AddComponent<halvex::HXATTManager>();
    root.AddChild("HXPlatformATT").AddComponent<halvex::HXPlatformATT>();
    root.AddChild("HXCustomGDPR").AddComponent<halvex::HXCustomGDPR>();
    root.AddChild("HXCMPAdapter").AddComponent<halvex::HXCMPAdapter>();
    root.AddChild("HXAnalyticsManager").AddComponent<halvex::HXAnalyticsManager>();
    root.AddChild("HXGameEventsAdapter").AddComponent<halvex::HXGameEventsAdapter>();
    root.AddChild("HXAppEventsAdapter").AddComponent<halvex::HXAppEventsAdapter>();
  });
  engine.LoadScene(0);
  auto frame = [&] {
    device.Advance(engine::TimeSpan::FromSeconds(engine.fixedStep()));
    engine.Step();
  };
  for (int i = 0; i < 600; ++i) frame();  // the whole tree has completed
  bench::AllocationReport report(state);
  for (auto _ : state) {
    frame();
    // Arg 1 of the second number: a victory's resource event each frame, through both services.
    if (state.range(1) != 0) {
      static const halvex::HXEventFields fields{{"TransactionType", std::string("Source")},
                                                {"Amount", std::string("-1.000")},
                                                {"AmountMagnitude", 1.0}};
      halvex::HXAnalytics::NewDesignEvent("Resource", fields, 0);
    }
  }
}
BENCHMARK(BM_SdkFrame)->Args({0, 0})->Args({1, 0})->Args({0, 1});

}  // namespace
